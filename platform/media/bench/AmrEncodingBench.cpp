#include "platform/media/AmrConverter.h"
#include "platform/media/ToneInput.h"

#include <array>
#include <benchmark/benchmark.h>
#include <opencore-amrnb/interf_enc.h>

// Fifteen seconds of voice, the longest recording the chat sends: the converter beside a bare
// opencore-amr loop over the same samples (the goal: at most 1.05 times the loop).
namespace {

const media::Samples& fifteenSeconds() {
    static const media::Samples samples = media::ToneInput::generate(15 * media::kVoiceSampleRate);
    return samples;
}

void converterEncode(benchmark::State& state) {
    for (auto _ : state) {
        auto amr = media::AmrConverter::encode(fifteenSeconds());
        benchmark::DoNotOptimize(amr);
    }
}
BENCHMARK(converterEncode)->Unit(benchmark::kMillisecond);

void bareLoopEncode(benchmark::State& state) {
    const media::Samples& samples = fifteenSeconds();
    for (auto _ : state) {
        void* encoder = Encoder_Interface_init(0);
        std::array<unsigned char, 64> frame{};
        std::size_t bytes = 0;
        for (std::size_t at = 0; at + 160 <= samples.size(); at += 160)
            bytes += static_cast<std::size_t>(
                Encoder_Interface_Encode(encoder, MR122, samples.data() + at, frame.data(), 0));
        Encoder_Interface_exit(encoder);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(bareLoopEncode)->Unit(benchmark::kMillisecond);

} // namespace
