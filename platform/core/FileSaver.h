#pragma once

#include "platform/core/DispatchQueue.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Writes a file's latest text off the thread that saves it, since each atomic write waits for the
// disk twice: the saves made during one turn of that thread's run loop reach the disk once, as the
// turn ends, written by a serial queue of the saver's own; a save made where no loop runs a turn
// goes to the queue at once. The writes are atomic (writeFileAtomically: a temporary file, its
// fsync, a rename, the folder's fsync), so a process killed at any moment leaves the previous whole
// file or the new one; what must be on disk before the process ends is written by synchronize().
//
// Threads: every operation may be called from any thread. A save made while an earlier one waits
// for the end of a turn on another thread goes with it. Destruction: from any thread but the
// queue's own; what is still due is written first.
class FileSaver {
public:
    // How a file is written; true when it holds the text afterwards.
    using Writer = std::function<bool(const std::filesystem::path& file, std::string_view text)>;

    // The label names the queue's thread and the saver in its messages.
    explicit FileSaver(std::string label);
    ~FileSaver();
    FileSaver(const FileSaver&) = delete;
    FileSaver& operator=(const FileSaver&) = delete;

    // The text the file is to hold; it replaces one saved before and not yet written.
    void save(std::filesystem::path file, std::string text);
    // Writes what is due on the calling thread, after the write under way if there is one: on return
    // the file holds the text saved last (or its write failed).
    void synchronize();
    // Whether the last write failed (and nothing has been written since).
    bool lastWriteFailed() const;
    // writeFileAtomically, unless a test counts the writes or a benchmark makes the disk slow.
    void setWriter(Writer writer);

private:
    struct Due {
        std::filesystem::path file;
        std::string text;
    };
    // What the work left to the end of a turn reaches: the saver, until it is destroyed.
    struct Anchor {
        explicit Anchor(FileSaver* owner) : saver(owner) {}
        std::mutex mutex;
        FileSaver* saver;
    };

    void handOff();
    void writeDue();

    const std::string label_;
    mutable std::mutex mutex_; // guards due_, awaited_, failed_ and writer_
    std::optional<Due> due_;
    // A hand-off or a write is on its way that will take due_, so a later save needs none of its own.
    bool awaited_ = false;
    bool failed_ = false;
    Writer writer_;
    std::mutex writing_; // one write at a time, so that the texts reach the file in the order they were taken
    std::shared_ptr<Anchor> anchor_;
    DispatchQueue queue_; // last: destroyed first, while what its work touches is still there
};

} // namespace core
