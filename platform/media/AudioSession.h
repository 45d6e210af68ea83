#pragma once

#include <atomic>

namespace media {

enum class AudioSessionCategory { Ambient, Record, Playback };

// The process's audio session: what it means to do with sound (record or play back) and whether it
// is active. One process-wide instance; any thread may read or set it.
class AudioSession {
public:
    static AudioSession& shared();

    void setCategory(AudioSessionCategory category) { category_ = category; }
    AudioSessionCategory category() const { return category_; }
    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }

private:
    AudioSession() = default;

    std::atomic<AudioSessionCategory> category_{AudioSessionCategory::Ambient};
    std::atomic<bool> active_{false};
};

} // namespace media
