#include "platform/net/Compression.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <zlib.h>

namespace net {
namespace {

constexpr int kWindowBits = 15;
constexpr int kGzipWrapper = 16;  // added to the window bits: write a gzip header and trailer
constexpr int kDetectHeader = 32; // added to the window bits: accept either header when inflating
constexpr int kMemoryLevel = 8;
constexpr std::size_t kChunk = 64 * 1024;

Bytef* bytesOf(std::string_view data) {
    // zlib's input pointer is not const-qualified, but it only reads from it.
    return reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
}

uInt chunkOf(std::size_t left) {
    return static_cast<uInt>(std::min<std::size_t>(left, UINT_MAX));
}

// zlib's state is a few hundred KiB; each thread keeps one stream of each kind and resets it, so that a
// body costs no allocation of its own (and no heap growing and shrinking around it).
class Deflater {
public:
    explicit Deflater(CompressionFormat format) {
        const int windowBits = kWindowBits + (format == CompressionFormat::Gzip ? kGzipWrapper : 0);
        [[maybe_unused]] const int started = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED,
                                                          windowBits, kMemoryLevel, Z_DEFAULT_STRATEGY);
        assert(started == Z_OK);
    }
    ~Deflater() { deflateEnd(&stream); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    static z_stream& forThread(CompressionFormat format) {
        thread_local Deflater gzip(CompressionFormat::Gzip);
        thread_local Deflater zlib(CompressionFormat::Zlib);
        z_stream& chosen = format == CompressionFormat::Gzip ? gzip.stream : zlib.stream;
        deflateReset(&chosen);
        return chosen;
    }

private:
    z_stream stream{};
};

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
    z_stream& stream = Deflater::forThread(format);
    std::string out;
    out.resize(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = bytesOf(data);
    std::size_t inputLeft = data.size();
    std::size_t written = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (written == out.size())
            out.resize(out.size() + kChunk);
        stream.avail_in = chunkOf(inputLeft);
        const uInt inputGiven = stream.avail_in;
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + written);
        stream.avail_out = chunkOf(out.size() - written);
        const uInt outputGiven = stream.avail_out;
        status = deflate(&stream, inputGiven == inputLeft ? Z_FINISH : Z_NO_FLUSH);
        inputLeft -= inputGiven - stream.avail_in;
        written += outputGiven - stream.avail_out;
    }
    out.resize(written);
    return out;
}

std::optional<std::string> inflateStream(std::string_view data, std::size_t limit) {
    if (data.empty())
        return std::string();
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
