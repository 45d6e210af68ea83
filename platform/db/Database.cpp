#include "platform/db/Database.h"

#include "platform/core/Paths.h"

#include <cstdio>
#include <cstdlib>

namespace db {

Database::Database(std::string queueLabel) : queue_(std::move(queueLabel)) {}

Database::~Database() {
    close();
}

void Database::refuseCallFromOwnQueue() const {
    // Checked in every build: a queue waiting for its own work would hang the thread silently.
    if (queue_.isCurrent()) {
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
    queue_.async([this, work = std::move(work)] { work(connection_.get()); });
}

void Database::waitForQueuedWork() {
    runOnQueue([] {});
}

} // namespace db
