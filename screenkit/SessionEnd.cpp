/*
 * Writes the signed-out value under the sign-in key and synchronises the settings at once.
 */
#include "screenkit/SessionEnd.h"

#include "platform/core/UserSettings.h"

namespace screenkit {

void saveSignedOut(core::UserSettings& settings) {
    settings.set("QVloginScaleKey", "0");
    settings.synchronize();
}

} // namespace screenkit
