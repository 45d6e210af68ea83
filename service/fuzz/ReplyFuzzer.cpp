// libFuzzer target over the reply path of a request: a body as it arrives is inflated (gzip or zlib,
// with the size bound), parsed for the result element, and the result text read as JSON, as a
// screen reads it. The raw bytes also go to the reader directly, which random bytes rarely reach
// through a valid stream, and each document is read both by the reader and by a conforming parser
// (expat): any difference between the two is a fault, as is one between reading in place and from
// a copy.
#include "platform/net/Compression.h"
#include "platform/net/Json.h"
#include "platform/net/tests/ExpatReading.h"
#include "service/ResultElementReader.h"
#include "service/WebService.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

void readReply(std::string_view document) {
    const ResultElementReader::Outcome outcome = ResultElementReader::read(document, "GetDeviceListResult");
    if (outcome.soapResults)
        net::parseJsonObject(*outcome.soapResults);
    std::string buffer(document);
    const ResultElementReader::Outcome inPlace =
        ResultElementReader::readInPlace(buffer, "GetDeviceListResult");
    if (inPlace.soapResults != outcome.soapResults || inPlace.complete != outcome.complete)
        __builtin_trap();
    if (const auto difference = net::testing::differenceFromExpat(document, "GetDeviceListResult")) {
        std::fprintf(stderr, "The reader and expat differ: %s\n", difference->c_str());
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    if (const auto inflated = net::inflateStream(body, WebService::kReplyLimit))
        readReply(*inflated);
    readReply(body);
    return 0;
}
