#pragma once

#include "platform/core/DynamicLibrary.h"

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

namespace media {

// opencore-amr's AMR-NB codec, opened the first time a voice message is encoded or decoded. The
// functions the converter calls, under their own names.
struct AmrLibrary {
#define QUORVANE_AMR_FUNCTIONS(X)                                                                            \
    X(, Encoder_Interface_init)                                                                              \
    X(, Encoder_Interface_Encode)                                                                            \
    X(, Encoder_Interface_exit)                                                                              \
    X(, Decoder_Interface_init)                                                                              \
    X(, Decoder_Interface_Decode)                                                                            \
    X(, Decoder_Interface_exit)
    QUORVANE_AMR_FUNCTIONS(QUORVANE_LIBRARY_FUNCTION)

    // load(): every function, or null when opencore-amr cannot be opened or lacks one.
    QUORVANE_LIBRARY_LOADER(AmrLibrary, "libopencore-amrnb.so.0", QUORVANE_AMR_FUNCTIONS)
};

} // namespace media
