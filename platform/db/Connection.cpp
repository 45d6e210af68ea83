#include "platform/db/Connection.h"

#include "platform/core/Paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// Statements are kept by their text; a program uses few texts, and a larger set starts afresh.
constexpr std::size_t maximumKeptStatements = 128;

// Resets a statement when it goes out of use, so that it holds no lock (a pending statement would
// keep "drop table" from running) and no pointer to the caller's arguments.
class ResetOnExit {
public:
    explicit ResetOnExit(Statement& statement) : statement_(statement) {}
    ~ResetOnExit() { statement_.reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    Statement& statement_;
};

// SQLite's verdict that a file is damaged; every other failure (busy, locked, read-only, a full
// disk, an I/O error) may pass.
bool isDamage(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isInMemory(const std::filesystem::path& file) {
    return file.empty() || file == ":memory:";
}

// The file exists and is its owner's alone before SQLite opens it: SQLite would create it 0644,
// and it makes the -wal and -shm files with the mode of the file. Those two may be left from
// before, with a wider mode. All three are made private first, whatever the file turns out to be
// (a folder, a damaged file), since what is damaged is set aside as it stands.
bool preparePrivateFile(const std::filesystem::path& file) {
    bool isPrivate = true;
    for (const char* suffix : {"", "-wal", "-shm"})
        isPrivate = core::keepToOwner(std::filesystem::path(file) += suffix) && isPrivate;
    if (!isPrivate)
        std::fprintf(stderr, "quorvane: db: cannot make %s private to its owner: %s\n", file.c_str(),
                     std::strerror(errno));
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        std::fprintf(stderr, "quorvane: db: cannot open %s: %s\n", file.c_str(), std::strerror(errno));
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

std::unique_ptr<Connection> Connection::open(const std::filesystem::path& file) {
    return openFile(file, busyTimeoutMilliseconds, false).connection;
}

Connection::Opening Connection::openChecked(const std::filesystem::path& file, int busyTimeout) {
    return openFile(file, busyTimeout, true);
}

Connection::Opening Connection::openFile(const std::filesystem::path& file, int busyTimeout, bool checked) {
    if (!isInMemory(file) && !preparePrivateFile(file)) {
        std::error_code error;
        return {nullptr, std::filesystem::is_directory(file, error)};
    }
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "quorvane: db: cannot open %s: %s\n", file.c_str(),
                     handle ? sqlite3_errmsg(handle) : "out of memory");
        const bool damaged = handle && isDamage(sqlite3_errcode(handle));
        sqlite3_close(handle);
        return {nullptr, damaged};
    }
    sqlite3_busy_timeout(handle, busyTimeout);
    std::unique_ptr<Connection> connection(new Connection(handle));
    if (checked) {
        // Nothing writes the file before the verdict, so that a damaged one is kept as found: the
        // journal mode would write its header, and a connection closing on a failed open would
        // checkpoint its log into it and delete the log.
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (connection->checkFindsDamage()) {
            std::fprintf(stderr, "quorvane: db: %s is damaged: %s\n", file.c_str(),
                         connection->lastError().c_str());
            return {nullptr, true};
        }
    }
    const auto unusable = [&] {
        std::fprintf(stderr, "quorvane: db: cannot use %s: %s\n", file.c_str(),
                     connection->lastError().c_str());
        return Opening{nullptr, connection->lastErrorIsDamage_};
    };
    // SQLite reads the file lazily: the journal mode is where a file that is no database, or
    // cannot be written, shows.
    const auto mode = connection->query("PRAGMA journal_mode=WAL");
    if (!mode || mode->empty())
        return unusable();
    const auto journal = mode->front().column(0).value_or("");
    const bool inWal = journal == "wal";
    if (!inWal && !isInMemory(file))
        std::fprintf(stderr,
                     "quorvane: db: %s stays in journal mode \"%s\", not WAL; commits wait for the disk\n",
                     file.c_str(), journal.c_str());
    // NORMAL is durable enough only with the write-ahead log; a rollback journal needs FULL.
    if (!connection->execute(inWal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL") ||
        !connection->query("SELECT count(*) FROM sqlite_master"))
        return unusable();
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {std::move(connection), false};
}

bool Connection::checkFindsDamage() {
    const auto verdict = query("PRAGMA quick_check");
    if (!verdict) {
        if (!lastErrorIsDamage_)
            std::fprintf(stderr, "quorvane: db: the check of the file could not run: %s\n",
                         lastError_.c_str());
        return lastErrorIsDamage_;
    }
    if (verdict->size() == 1 && verdict->front().column(0) == "ok")
        return false;
    failed(verdict->empty() ? std::string("the check answered nothing")
                            : verdict->front().column(0).value_or("the check found damage"));
    return true;
}

Connection::~Connection() {
    statements_.clear();
    sqlite3_close(handle_);
}

void Connection::failed() {
    lastError_ = sqlite3_errmsg(handle_);
    lastErrorIsDamage_ = isDamage(sqlite3_errcode(handle_));
    const int primary = sqlite3_errcode(handle_) & 0xff;
    lastErrorIsBusy_ = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void Connection::failed(std::string reason) {
    lastError_ = std::move(reason);
    lastErrorIsDamage_ = false;
    lastErrorIsBusy_ = false;
}

Statement* Connection::statementFor(std::string_view sql) {
    if (auto found = statements_.find(sql); found != statements_.end())
        return found->second.get();
    auto statement = Statement::prepare(handle_, sql);
    if (!statement) {
        failed();
        return nullptr;
    }
    if (statements_.size() >= maximumKeptStatements)
        statements_.clear();
    return statements_.emplace(std::string(sql), std::move(statement)).first->second.get();
}

bool Connection::execute(std::string_view sql, std::span<const Value> arguments) {
    Statement* statement = statementFor(sql);
    if (!statement)
        return false;
    ResetOnExit resetOnExit(*statement);
    if (!statement->bind(arguments)) {
        failed("the statement takes another number of arguments");
        return false;
    }
    for (;;) {
        switch (statement->step()) {
        case Statement::Step::Row:
            continue;
        case Statement::Step::Done:
            return true;
        case Statement::Step::Failed:
            failed();
            return false;
        }
    }
}

std::optional<std::vector<Row>> Connection::query(std::string_view sql, std::span<const Value> arguments) {
    Statement* statement = statementFor(sql);
    if (!statement)
        return std::nullopt;
    ResetOnExit resetOnExit(*statement);
    if (!statement->bind(arguments)) {
        failed("the statement takes another number of arguments");
        return std::nullopt;
    }
    std::vector<Row> rows;
    for (;;) {
        switch (statement->step()) {
        case Statement::Step::Row:
            rows.push_back(statement->row());
            continue;
        case Statement::Step::Done:
            return rows;
        case Statement::Step::Failed:
            failed();
            return std::nullopt;
        }
    }
}

bool Connection::transaction(const std::function<bool()>& work) {
    if (!execute("BEGIN IMMEDIATE"))
        return false;
    if (work() && execute("COMMIT"))
        return true;
    const std::string reason = lastError_;
    if (isInTransaction())
        execute("ROLLBACK");
    lastError_ = reason;
    return false;
}

bool Connection::isInTransaction() const {
    return sqlite3_get_autocommit(handle_) == 0;
}

long long Connection::changes() const {
    return sqlite3_changes64(handle_);
}

} // namespace db
