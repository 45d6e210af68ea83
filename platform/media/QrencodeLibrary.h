#pragma once

#include "platform/core/DynamicLibrary.h"

#include <qrencode.h>

namespace media {

// libqrencode, opened the first time a QR code picture is drawn. The functions the pictures call.
struct QrencodeLibrary {
#define QUORVANE_QRENCODE_FUNCTIONS(X)                                                                       \
    X(QRcode_, encodeData)                                                                                   \
    X(QRcode_, free)
    QUORVANE_QRENCODE_FUNCTIONS(QUORVANE_LIBRARY_FUNCTION)

    // load(): every function, or null when libqrencode cannot be opened or lacks one.
    QUORVANE_LIBRARY_LOADER(QrencodeLibrary, "libqrencode.so.4", QUORVANE_QRENCODE_FUNCTIONS)
};

} // namespace media
