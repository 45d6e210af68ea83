#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct libdeflate_compressor;
struct libdeflate_decompressor;

// The baselines of the benchmarks that talk to the service: the same work as the service client,
// done with the bare libraries (libcurl, libdeflate, pugixml) and nothing between them.
namespace benchsupport {

// One action as the bare client sends it.
struct BareAction {
    std::string action;
    std::vector<std::pair<std::string, std::string>> parameters; // key, value
    std::string endpoint;
    std::string serviceNamespace;
};

// The action's SOAP envelope, written with plain appends: the bytes the service client writes.
std::string bareEnvelope(const BareAction& action);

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

// The text of the first element of that name, read in place by pugixml with its default options
// (references decoded, line ends normalised; the document is changed) and handed over as a string
// of its own, as the client hands its result to the delegate.
std::string bareResult(std::string& document, const char* element);

// One libcurl easy handle reused for every request to one URL: each call compresses the envelope
// (written by the call when it is given the action), posts it, inflates the reply and reads the
// result element in place. Curl reads the socket with a buffer of the size given (its own default
// when 0), so that it makes the reads the client's curl makes.
class BareSoapClient {
public:
    BareSoapClient(const std::string& url, int compressionLevel, long receiveBufferBytes = 0);
    ~BareSoapClient();
    BareSoapClient(const BareSoapClient&) = delete;
    BareSoapClient& operator=(const BareSoapClient&) = delete;

    // The result element's text; absent when the request failed.
    std::optional<std::string> call(const BareAction& action, const char* resultElement);
    std::optional<std::string> call(const std::string& envelope, const char* resultElement);

private:
    BareCodec codec_;
    void* easy_;
    std::string reply_;
};

} // namespace benchsupport
