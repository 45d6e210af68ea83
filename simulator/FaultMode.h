#pragma once

#include "platform/core/Clock.h"

#include <optional>
#include <string>

namespace simulator {

// How the service misbehaves when it answers one action, for tests. Several may be combined; the
// default answers promptly and correctly.
struct FaultMode {
    enum class Encoding { Gzip, Zlib, Plain };
    // How the reply document ends, compressed whole all the same: as written; cut right after the
    // result element's end tag, or after the body's (the envelope's own end tag missing); a stray end
    // tag right after the result element's; or bytes that are not XML after the envelope.
    enum class DocumentEnd { Whole, CutAfterResult, CutAfterBody, StrayEndTagAfterResult, TrailingJunk };

    core::Duration delay{0};                 // answer this much later (core::Clock, so virtual time in tests)
    Encoding encoding = Encoding::Gzip;      // Zlib: a zlib stream instead of gzip; Plain: uncompressed XML
    bool truncated = false;                  // the compressed stream cut in half (the HTTP body is complete)
    bool prefixedResult = false;             // the result element written with a namespace prefix
    bool emptyResult = false;                // the result element without text
    int httpStatus = 200;                    // such as 500, with the body as usual
    bool closeWithoutReply = false;          // read the request, then close the connection
    bool stall = false;                      // read the request and never answer
    std::optional<std::string> forgedBody{}; // these bytes as the HTTP body instead of the reply

    DocumentEnd documentEnd = DocumentEnd::Whole;
};

} // namespace simulator
