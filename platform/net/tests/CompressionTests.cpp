/*
 * Checks that net::compress output in both formats inflates back through net::inflateStream, that
 * empty input stays empty, and that anything but one complete stream gives no value. It also
 * checks that an output limit stops a small stream that would inflate hugely, and that threads
 * compressing and inflating at once each get their own text back.
 */
#include "platform/net/Compression.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using net::CompressionFormat;

// A phrase said twice gives deflate matches to shrink. Every test reads it, the threads included.
const std::string kText = "<s:Envelope>a reply worth compressing, a reply worth compressing</s:Envelope>\n";

TEST(Compression, GzipAndZlibStreamsCarryTheirOwnHeadersAndInflateBack) {
    // Later calls pass no format, so they rely on compress's default one.
    const std::string gzip = net::compress(kText, CompressionFormat::Gzip);
    const std::string zlib = net::compress(kText, CompressionFormat::Zlib);
    EXPECT_EQ(gzip.substr(0, 3), std::string("\x1f\x8b\x08", 3)); // gzip magic, deflate
    EXPECT_EQ(static_cast<unsigned char>(zlib[0]), 0x78);         // zlib, 32 KiB window
    // The extra flags of zlib's default level: neither the fastest nor the strongest.
    EXPECT_EQ(gzip[8], '\0');
    EXPECT_EQ(static_cast<unsigned char>(zlib[1]) >> 6, 2); // zlib's level field: the default
    // One inflateStream call takes both streams, so it must tell the formats apart from their
    // headers alone.
    EXPECT_EQ(net::inflateStream(gzip), kText);
    EXPECT_EQ(net::inflateStream(zlib), kText);
}

TEST(Compression, EmptyDataStaysEmptyButAnEmptyStreamIsAStream) {
    // No bytes at all gives an empty string, not an empty optional. A compressed empty input is a
    // real stream, and it also inflates to empty.
    EXPECT_EQ(net::inflateStream(""), "");
    EXPECT_EQ(net::inflateStream(net::compress("")), "");
}

TEST(Compression, AnythingButOneCompleteStreamGivesNothing) {
    const std::string gzip = net::compress(kText);
    const struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"plain text", kText},
        {"truncated", gzip.substr(0, gzip.size() / 2)},
        {"without its trailer", gzip.substr(0, gzip.size() - 4)},
        {"corrupt",
         [&] {
             std::string bad = gzip;
             // XOR with a fixed pattern flips bits in the middle byte, and the stream's checks are
             // expected to reject it.
             bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 0x55);
             return bad;
         }()},
        {"with trailing bytes", gzip + "xyz"},
        {"header only", gzip.substr(0, 10)},
    };
    // Each case carries a name, so a failure says which input was wrongly accepted.
    for (const auto& item : cases)
        EXPECT_FALSE(net::inflateStream(item.data).has_value()) << item.name;
}

TEST(Compression, ABombLargerThanTheLimitGivesNothing) {
    const std::string zeros(std::size_t{4} << 20, '\0');
    const std::string bomb = net::compress(zeros);
    // 4 << 20 is 4,194,304 zero bytes, and they shrink below 10 << 10 = 10,240 bytes: a ratio
    // above 400.
    EXPECT_LT(bomb.size(), std::size_t{10} << 10);
    // A limit one byte short gives nothing, and a limit equal to the inflated size gives it all,
    // so the limit is inclusive.
    EXPECT_FALSE(net::inflateStream(bomb, zeros.size() - 1).has_value());
    EXPECT_EQ(net::inflateStream(bomb, zeros.size())->size(), zeros.size());
}

// The threads share one compressor, in turn, and inflate with decompressors of their own: streams
// made and inflated on several threads at once each come back as they went.
TEST(Compression, ThreadsAtOnceEachGetTheirOwnStreamsBack) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 200; ++i) {
                // The thread and loop numbers make every text distinct. The padding length i * 37
                // % 4000 varies the sizes: i = 108 gives 3996, i = 109 gives 33.
                const std::string text = kText + std::to_string(t) + "/" + std::to_string(i) +
                                         std::string(static_cast<std::size_t>(i * 37 % 4000), 'x');
                // Mismatches are counted atomically and checked only after every thread is joined.
                if (net::inflateStream(net::compress(text)) != text)
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
