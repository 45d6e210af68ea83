#include "platform/media/AudioSession.h"

namespace media {

AudioSession& AudioSession::shared() {
    // Never destroyed, so that a thread still running at exit cannot reach a destroyed session.
    static auto* session = new AudioSession();
    return *session;
}

} // namespace media
