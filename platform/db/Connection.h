#pragma once

#include "platform/db/Row.h"
#include "platform/db/Statement.h"
#include "platform/db/Value.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace db {

// One open SQLite connection. It belongs to one thread at a time; Database keeps it on its queue.
class Connection {
public:
    // Opens the file, creating it when missing, in WAL mode with synchronous=NORMAL (a commit is
    // durable once the log is checkpointed, and never torn); where WAL is refused it stays in its
    // journal mode with synchronous=FULL, and says so on standard error. The file is readable by
    // its owner only (0600; one found open to others is made so), and SQLite gives its -wal and
    // -shm files the same mode. A busy file is waited for up to busyTimeoutMilliseconds. Null, with
    // the reason on standard error, when the file cannot be used.
    static std::unique_ptr<Connection> open(const std::filesystem::path& file);
    static constexpr int busyTimeoutMilliseconds = 5000;

    // What openChecked found: a connection, or none and whether the file is damaged.
    struct Opening {
        std::unique_ptr<Connection> connection;
        bool damaged = false;
    };
    // Opens as open() does, then has SQLite check the file's pages (PRAGMA quick_check). Damaged is
    // SQLite's own verdict alone: the file is no database or is corrupt (at the open or in the
    // check), or it is a folder. A file that is busy or locked past the time-out, cannot be written
    // or sits on a full disk is not damaged, only unusable now; a check that cannot run says nothing.
    static Opening openChecked(const std::filesystem::path& file, int busyTimeout = busyTimeoutMilliseconds);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one statement with its arguments bound; false when it does not compile or fails. The
    // arguments are bound without copies of their texts.
    bool execute(std::string_view sql, std::span<const Value> arguments = {});
    bool execute(std::string_view sql, std::initializer_list<Value> arguments) {
        return execute(sql, std::span<const Value>(arguments.begin(), arguments.size()));
    }
    // Every row of one statement; absent when it does not compile or fails.
    std::optional<std::vector<Row>> query(std::string_view sql, std::span<const Value> arguments = {});
    std::optional<std::vector<Row>> query(std::string_view sql, std::initializer_list<Value> arguments) {
        return query(sql, std::span<const Value>(arguments.begin(), arguments.size()));
    }
    // Runs the work between "begin immediate" (so that a busy file is waited for before the work,
    // not failed in its middle) and "commit"; the work answers whether to commit, and false rolls
    // back. Answers whether the work's changes were committed.
    bool transaction(const std::function<bool()>& work);
    // Whether a transaction is open. SQLite ends one by itself on a few failures (a full disk, an
    // I/O error): then the statements after it would each commit alone.
    bool isInTransaction() const;

    // Rows changed by the last insert, update or delete.
    long long changes() const;
    // Why the last failing call failed: SQLite's message, which names tables and columns but never
    // a bound value.
    const std::string& lastError() const { return lastError_; }
    // Whether the last failing call found the file held by another connection past the wait for it
    // (SQLite's SQLITE_BUSY or SQLITE_LOCKED).
    bool lastErrorIsBusy() const { return lastErrorIsBusy_; }

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    explicit Connection(sqlite3* handle) : handle_(handle) {}
    static Opening openFile(const std::filesystem::path& file, int busyTimeout, bool checked);
    // Whether quick_check finds the file damaged.
    bool checkFindsDamage();
    // A prepared statement for the text, reused between calls; null when it does not compile.
    Statement* statementFor(std::string_view sql);
    void failed();
    void failed(std::string reason);

    sqlite3* handle_;
    std::unordered_map<std::string, std::unique_ptr<Statement>, TextHash, std::equal_to<>> statements_;
    std::string lastError_;
    bool lastErrorIsDamage_ = false; // the last failure was SQLite's SQLITE_CORRUPT or SQLITE_NOTADB
    bool lastErrorIsBusy_ = false;
};

} // namespace db
