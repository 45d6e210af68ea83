#include "platform/db/Database.h"

#include "platform/core/Paths.h"

#include <cstdio>
#include <cstdlib>

namespace db {

namespace {
// The database whose work the calling thread is running, if any.
thread_local const Database* runningHere = nullptr;
} // namespace

// Holds the connection for one piece of work, and marks the thread as running it.
class Database::Holding {
public:
    explicit Holding(Database& database) : Holding(database, std::unique_lock(database.running_)) {}
    Holding(Database& database, std::unique_lock<std::mutex> lock)
        : database_(database), lock_(std::move(lock)), outer_(runningHere) {
        runningHere = &database;
    }
    ~Holding() { runningHere = outer_; }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

    // Whether work given to the queue waits there: then what the caller brings goes after it.
    bool queueIsBusy() const { return database_.queued_.load() != 0; }

private:
    Database& database_;
    std::unique_lock<std::mutex> lock_;
    const Database* outer_;
};

Database::Database(std::string queueLabel) : queue_(std::move(queueLabel)) {}

Database::~Database() {
    close();
}

bool Database::isOnQueue() const {
    return runningHere == this;
}

bool Database::runHereIfIdle(const std::function<void()>& work) {
    Holding holding(*this);
    if (holding.queueIsBusy())
        return false;
    work();
    return true;
}

void Database::runQueued(const std::function<void()>& work) {
    ++queued_;
    queue_.sync([&] {
        Holding holding(*this);
        work();
        --queued_; // still holding: whoever holds the connection next sees the queue as it is
    });
}

void Database::refuseCallFromOwnQueue() const {
    // Checked in every build: a call waiting for the database's own work would hang the thread.
    if (isOnQueue()) {
        std::fprintf(stderr, "db::Database: called from inside the work of its own queue \"%s\"\n",
                     queue_.label().c_str());
        std::abort();
    }
}

bool Database::open(const std::filesystem::path& file) {
    bool opened = false;
    runOnQueue([&] {
        connection_.reset();
        connection_ = Connection::open(file);
        opened = connection_ != nullptr;
    });
    return opened;
}

namespace {

// A log with frames in it and no database beside it: SQLite would start the database afresh and
// throw the log away.
bool isLogWithoutItsFile(const std::filesystem::path& file) {
    std::error_code error;
    const auto log = std::filesystem::path(file) += "-wal";
    const bool noFile = !std::filesystem::exists(file, error) ||
                        (std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) == 0);
    return noFile && std::filesystem::is_regular_file(log, error) && std::filesystem::file_size(log, error) > 0;
}

std::optional<std::filesystem::path> setAsideWithItsLog(const std::filesystem::path& file, const char* why) {
    const auto aside = core::setAside(file, {"-wal", "-shm"});
    if (aside)
        std::fprintf(stderr, "quorvane: db: %s %s; kept as %s, starting afresh\n", file.c_str(), why,
                     aside->c_str());
    return aside;
}

} // namespace

bool Database::openSettingDamagedFileAside(const std::filesystem::path& file, int busyTimeoutMilliseconds,
                                           const Fit& fits) {
    bool opened = false;
    runOnQueue([&] {
        connection_.reset();
        if (isLogWithoutItsFile(file) && !setAsideWithItsLog(file, "had a log without its database"))
            return;
        Connection::Opening opening = Connection::openChecked(file, busyTimeoutMilliseconds);
        const char* why = "was damaged";
        if (opening.connection && fits && !fits(*opening.connection)) {
            opening = {};
            why = "does not hold the tables this program writes";
        } else if (!opening.damaged) {
            connection_ = std::move(opening.connection);
            opened = connection_ != nullptr;
            return;
        }
        if (!setAsideWithItsLog(file, why))
            return;
        connection_ = Connection::openChecked(file, busyTimeoutMilliseconds).connection;
        opened = connection_ != nullptr;
    });
    return opened;
}

void Database::close() {
    runOnQueue([&] { connection_.reset(); });
}

bool Database::isOpen() {
    bool open = false;
    runOnQueue([&] { open = connection_ != nullptr; });
    return open;
}

bool Database::execute(std::string_view sql, std::span<const Value> arguments) {
    bool succeeded = false;
    runOnQueue([&] { succeeded = connection_ && connection_->execute(sql, arguments); });
    return succeeded;
}

std::optional<std::vector<Row>> Database::query(std::string_view sql, std::span<const Value> arguments) {
    std::optional<std::vector<Row>> rows;
    runOnQueue([&] {
        if (connection_)
            rows = connection_->query(sql, arguments);
    });
    return rows;
}

bool Database::inDatabase(const std::function<void(Connection&)>& work) {
    bool ran = false;
    runOnQueue([&] {
        if (!connection_)
            return;
        work(*connection_);
        ran = true;
    });
    return ran;
}

bool Database::inTransaction(const std::function<bool(Connection&)>& work) {
    bool committed = false;
    runOnQueue([&] {
        if (connection_)
            committed = connection_->transaction([&] { return work(*connection_); });
    });
    return committed;
}

void Database::async(std::function<void(Connection*)> work) {
    // Only a connection free at once is taken here: the caller waits for no other work. From inside
    // the database's own work the connection is held, so the work goes after it.
    if (!isOnQueue()) {
        std::unique_lock lock(running_, std::try_to_lock);
        if (lock.owns_lock()) {
            const Holding holding(*this, std::move(lock));
            if (!holding.queueIsBusy()) {
                work(connection_.get());
                return;
            }
        }
    }
    ++queued_;
    queue_.async([this, work = std::move(work)] {
        Holding holding(*this);
        work(connection_.get());
        --queued_;
    });
}

void Database::waitForQueuedWork() {
    runOnQueue([] {});
}

} // namespace db
