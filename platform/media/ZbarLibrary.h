#pragma once

#include "platform/core/DynamicLibrary.h"

#include <zbar.h>

namespace media {

// zbar, opened the first time a QR code is to be read: with it come D-Bus, systemd's library and
// libv4l2, which nothing else needs. The functions the decoder calls, with zbar's own types.
struct ZbarLibrary {
#define QUORVANE_ZBAR_FUNCTIONS(X)                                                                           \
    X(zbar_, image_scanner_create)                                                                           \
    X(zbar_, image_scanner_destroy)                                                                          \
    X(zbar_, image_scanner_set_config)                                                                       \
    X(zbar_, image_create)                                                                                   \
    X(zbar_, image_destroy)                                                                                  \
    X(zbar_, image_set_format)                                                                               \
    X(zbar_, image_set_size)                                                                                 \
    X(zbar_, image_set_data)                                                                                 \
    X(zbar_, image_free_data)                                                                                \
    X(zbar_, image_first_symbol)                                                                             \
    X(zbar_, scan_image)                                                                                     \
    X(zbar_, symbol_next)                                                                                    \
    X(zbar_, symbol_get_type)                                                                                \
    X(zbar_, symbol_get_data)                                                                                \
    X(zbar_, symbol_get_data_length)
    // zbar's header puts its C interface in a namespace of its own when read as C++.
#define QUORVANE_ZBAR_FUNCTION(prefix, name) decltype(&zbar::prefix##name) name = nullptr;
    QUORVANE_ZBAR_FUNCTIONS(QUORVANE_ZBAR_FUNCTION)
#undef QUORVANE_ZBAR_FUNCTION

    // load(): every function, or null when zbar cannot be opened or lacks one.
    QUORVANE_LIBRARY_LOADER(ZbarLibrary, "libzbar.so.0", QUORVANE_ZBAR_FUNCTIONS)
};

} // namespace media
