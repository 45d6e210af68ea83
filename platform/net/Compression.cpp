#include "platform/net/Compression.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <libdeflate.h>
#include <mutex>
#include <zlib.h>

namespace net {
namespace {

constexpr int kWindowBits = 15;
constexpr int kDetectHeader = 32; // added to the window bits: accept either header when inflating
constexpr std::size_t kChunk = 64 * 1024;

Bytef* bytesOf(std::string_view data) {
    // zlib's input pointer is not const-qualified, but it only reads from it.
    return reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
}

uInt chunkOf(std::size_t left) {
    return static_cast<uInt>(std::min<std::size_t>(left, UINT_MAX));
}

libdeflate_decompressor* decompressorForThread() {
    struct Kept {
        libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
        ~Kept() { libdeflate_free_decompressor(decompressor); }
    };
    thread_local Kept kept;
    return kept.decompressor;
}

constexpr std::size_t kGzipHeaderAndTrailer = 18;
// Deflate cannot inflate past about 1032 times its compressed size.
constexpr std::size_t kMaxInflateRatio = 1032;

bool isGzip(std::string_view data) {
    return data.size() >= kGzipHeaderAndTrailer && static_cast<unsigned char>(data[0]) == 0x1f &&
           static_cast<unsigned char>(data[1]) == 0x8b;
}

// A gzip stream names its inflated size (modulo 4 GiB) in its trailer, so it inflates in one call
// into a buffer of that size; the checksum and the size are verified.
std::optional<std::string> inflateGzip(std::string_view data, std::size_t limit) {
    const auto* trailer = reinterpret_cast<const unsigned char*>(data.data() + data.size() - 4);
    const std::size_t size = std::size_t{trailer[0]} | std::size_t{trailer[1]} << 8 |
                             std::size_t{trailer[2]} << 16 | std::size_t{trailer[3]} << 24;
    libdeflate_decompressor* decompressor = decompressorForThread();
    if (size > limit || size > data.size() * kMaxInflateRatio || decompressor == nullptr)
        return std::nullopt;
    std::string out(size, '\0');
    std::size_t read = 0;
    std::size_t written = 0;
    const libdeflate_result result = libdeflate_gzip_decompress_ex(decompressor, data.data(), data.size(),
                                                                   out.data(), out.size(), &read, &written);
    if (result != LIBDEFLATE_SUCCESS || read != data.size() || written != size)
        return std::nullopt;
    return out;
}

// zlib's inflater for zlib streams, which do not name their size; kept per thread and reset for each body.
class Inflater {
public:
    Inflater() { ready = inflateInit2(&stream, kWindowBits + kDetectHeader) == Z_OK; }
    ~Inflater() {
        if (ready)
            inflateEnd(&stream);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    static z_stream* forThread() {
        thread_local Inflater inflater;
        if (!inflater.ready)
            return nullptr;
        inflateReset(&inflater.stream);
        return &inflater.stream;
    }

private:
    z_stream stream{};
    bool ready = false;
};

} // namespace

std::string compress(std::string_view data, CompressionFormat format) {
    // One compressor for the process, used in turn: a body costs no allocation of its own, and the
    // threads that send (main and poll) share its tables (650 KiB, a third of them touched by every
    // body) instead of keeping a copy each. Never freed: a thread may still send as the process ends.
    static std::mutex mutex;
    static libdeflate_compressor* const compressor = libdeflate_alloc_compressor(kCompressionLevel);
    assert(compressor != nullptr);
    const bool gzip = format == CompressionFormat::Gzip;
    const std::lock_guard lock(mutex);
    std::string out(gzip ? libdeflate_gzip_compress_bound(compressor, data.size())
                         : libdeflate_zlib_compress_bound(compressor, data.size()),
                    '\0');
    const std::size_t written =
        gzip ? libdeflate_gzip_compress(compressor, data.data(), data.size(), out.data(), out.size())
             : libdeflate_zlib_compress(compressor, data.data(), data.size(), out.data(), out.size());
    assert(written != 0 && "the bound always suffices");
    out.resize(written);
    return out;
}

std::optional<std::string> inflateStream(std::string_view data, std::size_t limit) {
    if (data.empty())
        return std::string();
    if (isGzip(data))
        return inflateGzip(data, limit);
    z_stream* inflating = Inflater::forThread();
    if (inflating == nullptr)
        return std::nullopt;
    z_stream& stream = *inflating;
    std::string out;
    stream.next_in = bytesOf(data);
    std::size_t inputLeft = data.size();
    int status = Z_OK;
    char buffer[kChunk];
    while (status == Z_OK) {
        stream.avail_in = chunkOf(inputLeft);
        const uInt inputGiven = stream.avail_in;
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        inputLeft -= inputGiven - stream.avail_in;
        const std::size_t produced = sizeof buffer - stream.avail_out;
        if (out.size() + produced > limit) {
            status = Z_MEM_ERROR;
            break;
        }
        out.append(buffer, produced);
        if (status == Z_BUF_ERROR && produced == 0 && inputLeft == 0)
            break; // the stream is cut short
        if (status == Z_BUF_ERROR)
            status = Z_OK; // more output space was all it needed
    }
    if (status != Z_STREAM_END || inputLeft != 0)
        return std::nullopt;
    return out;
}

} // namespace net
