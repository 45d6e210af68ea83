#pragma once

#include <optional>
#include <string>

namespace media {

// One machine-readable code seen in a frame.
struct MetadataObject {
    static constexpr const char* kTypeQRCode = "org.iso.QRCode";

    std::string type = kTypeQRCode;
    // The code's text as it carries it; absent when the code could not be read as text.
    std::optional<std::string> stringValue;
};

} // namespace media
