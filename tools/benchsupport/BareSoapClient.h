#pragma once

#include <optional>
#include <string>
#include <string_view>

struct libdeflate_compressor;
struct libdeflate_decompressor;

// The baselines of the benchmarks that talk to the service: the same work as the service client,
// done with the bare libraries (libcurl, libdeflate, pugixml) and nothing between them.
namespace benchsupport {

// What a bare client keeps from one request to the next: a gzip compressor at the client's level,
// a decompressor, and their buffers.
class BareCodec {
public:
    explicit BareCodec(int compressionLevel);
    ~BareCodec();
    BareCodec(const BareCodec&) = delete;
    BareCodec& operator=(const BareCodec&) = delete;

    const std::string& compress(const std::string& text);
    // Into a buffer of the size the gzip trailer names; null when the body does not inflate.
    std::string* inflate(const std::string& body);

private:
    libdeflate_compressor* compressor_;
    libdeflate_decompressor* decompressor_;
    std::string compressed_;
    std::string inflated_;
};

// The text of the first element of that name, read in place (the document is changed).
std::string_view bareResult(std::string& document, const char* element);

// One libcurl easy handle reused for every request to one URL: each call compresses the envelope,
// posts it, inflates the reply and reads the result element in place.
class BareSoapClient {
public:
    BareSoapClient(const std::string& url, int compressionLevel);
    ~BareSoapClient();
    BareSoapClient(const BareSoapClient&) = delete;
    BareSoapClient& operator=(const BareSoapClient&) = delete;

    // The result element's text, valid until the next call; absent when the request failed.
    std::optional<std::string_view> call(const std::string& envelope, const char* resultElement);

private:
    BareCodec codec_;
    void* easy_;
    std::string reply_;
};

} // namespace benchsupport
