#pragma once

#include "platform/core/DispatchQueue.h"
#include "platform/db/Connection.h"
#include "platform/db/Row.h"
#include "platform/db/Value.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// A database file behind one connection and one serial queue. Every call runs its work in the
// queue's order and returns once it has run, so statements from any thread never overlap and each
// sees the effects of those before it. With nothing queued, the work runs at once on the calling
// thread, holding the connection as the queue would: a call then wakes no thread; else it waits its
// turn on the queue's thread. Calling in from the database's own work is a programming error: it
// aborts with a message instead of waiting for itself for ever. Arguments are bound without copies
// of their texts, since the caller waits until its statement has run.
class Database {
public:
    explicit Database(std::string queueLabel = "db.database");
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the file (creating it when missing), closing the one open before; false when it cannot
    // be used, and then the database stays closed.
    bool open(const std::filesystem::path& file);
    // Whether an open file holds what its user reads and writes (tables with the columns it
    // names): one that does not is as unusable to it as a damaged one.
    using Fit = std::function<bool(Connection&)>;
    // Opens the file after SQLite's own check that it is sound (Connection::openChecked). One found
    // damaged, or sound but not fitting (`fits` answers false), is set aside with its -wal and -shm
    // (core::setAside: kept, never deleted) and an empty database started in its place. A -wal
    // left without its file (which SQLite would throw away at the open) is set aside so too. A
    // file that is busy, locked or cannot be written is left as it is, and then, as when the new
    // one cannot be made, the database stays closed.
    bool openSettingDamagedFileAside(const std::filesystem::path& file,
                                     int busyTimeoutMilliseconds = Connection::busyTimeoutMilliseconds,
                                     const Fit& fits = {});
    void close();
    bool isOpen();

    // One statement; false when closed or when it fails.
    bool execute(std::string_view sql, std::span<const Value> arguments = {});
    bool execute(std::string_view sql, std::initializer_list<Value> arguments) {
        return execute(sql, std::span<const Value>(arguments.begin(), arguments.size()));
    }
    // Every row of one statement; absent when closed or when it fails.
    std::optional<std::vector<Row>> query(std::string_view sql, std::span<const Value> arguments = {});
    std::optional<std::vector<Row>> query(std::string_view sql, std::initializer_list<Value> arguments) {
        return query(sql, std::span<const Value>(arguments.begin(), arguments.size()));
    }
    // Runs a group of statements on the queue, each committing on its own; false, without running
    // the work, when closed.
    bool inDatabase(const std::function<void(Connection&)>& work);
    // Runs the work inside one transaction; it answers whether to commit. False when closed (the
    // work does not run) or not committed.
    bool inTransaction(const std::function<bool(Connection&)>& work);
    // Runs the work after what was given before, with the connection, or with none when closed,
    // without waiting for any other work: when the connection is free and nothing is queued, at
    // once on the calling thread; else on the queue, and the call returns. It must own what it
    // binds.
    void async(std::function<void(Connection*)> work);
    // Returns once the work given to the queue before the call has run.
    void waitForQueuedWork();

    // Whether the calling thread is running work given to the database, on the queue or at once.
    bool isOnQueue() const;

private:
    class Holding;
    void refuseCallFromOwnQueue() const;
    // Runs the work without wrapping it in a copy (the caller waits for it, so a temporary lives
    // long enough): at once when nothing is queued, else on the queue.
    template <class Work> void runOnQueue(Work&& work) {
        refuseCallFromOwnQueue();
        if (!runHereIfIdle(std::ref(work)))
            runQueued(std::ref(work));
    }
    // With nothing queued, runs the work on the calling thread holding the connection; answers
    // whether it ran.
    bool runHereIfIdle(const std::function<void()>& work);
    // Queues the work and waits until it has run.
    void runQueued(const std::function<void()>& work);

    std::mutex running_;                     // held by whichever thread runs the database's work
    std::atomic<int> queued_{0};             // work given to the queue that has not yet run
    core::DispatchQueue queue_;              // after those: its end runs what is still queued
    std::unique_ptr<Connection> connection_; // touched only by the holder of running_
};

} // namespace db
