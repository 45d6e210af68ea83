/*
 * Coalesces saves: save keeps only the latest text in due_ and, for the first save since a write
 * last took it, leaves one hand-off to the end of the run loop's turn, or hands off at once.
 * writeDue, run on the saver's queue or from synchronize, takes due_ under the mutex and writes it
 * outside the mutex.
 */
#include "platform/core/FileSaver.h"

#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"

#include <iostream>

namespace core {

FileSaver::FileSaver(std::string label)
    : label_(label), writer_(writeFileAtomically), anchor_(std::make_shared<Anchor>(this)),
      queue_(std::move(label)) {}

FileSaver::~FileSaver() {
    {
        const std::lock_guard lock(anchor_->mutex);
        // Cleared under the anchor's mutex, so end-of-turn work either has already handed off or
        // finds no saver.
        anchor_->saver = nullptr;
    }
    synchronize();
}

void FileSaver::save(std::filesystem::path file, std::string text) {
    {
        const std::lock_guard lock(mutex_);
        due_ = Due{std::move(file), std::move(text)};
        if (awaited_)
            return;
        awaited_ = true;
    }
    const std::weak_ptr<Anchor> anchor = anchor_;
    const bool leftToTheTurn = RunLoop::atEndOfTurn([anchor] {
        if (const auto held = anchor.lock()) {
            const std::lock_guard lock(held->mutex);
            if (held->saver)
                held->saver->handOff();
        }
    });
    if (!leftToTheTurn)
        handOff();
}

void FileSaver::handOff() {
    queue_.async([this] { writeDue(); });
}

void FileSaver::synchronize() {
    writeDue();
}

void FileSaver::writeDue() {
    // Held across the write, so synchronize waits for one already under way.
    const std::lock_guard writing(writing_);
    std::optional<Due> due;
    Writer writer;
    {
        const std::lock_guard lock(mutex_);
        due.swap(due_);
        awaited_ = false;
        writer = writer_;
    }
    if (!due)
        return;
    const bool written = writer(due->file, due->text);
    if (!written)
        std::cerr << "quorvane: " << label_ << " could not be saved to " << due->file << '\n';
    const std::lock_guard lock(mutex_);
    failed_ = !written;
}

bool FileSaver::lastWriteFailed() const {
    const std::lock_guard lock(mutex_);
    return failed_;
}

void FileSaver::setWriter(Writer writer) {
    const std::lock_guard lock(mutex_);
    writer_ = std::move(writer);
}

} // namespace core
