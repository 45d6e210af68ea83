#include "platform/db/Database.h"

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
    auto work = [&] {
        connection_.reset();
        connection_ = Connection::open(file);
        opened = connection_ != nullptr;
    };
    runOnQueue(work);
    return opened;
}

void Database::close() {
    auto work = [&] { connection_.reset(); };
    runOnQueue(work);
}

bool Database::isOpen() {
    bool open = false;
    auto work = [&] { open = connection_ != nullptr; };
    runOnQueue(work);
    return open;
}

bool Database::execute(std::string_view sql, std::span<const Value> arguments) {
    bool succeeded = false;
    auto work = [&] { succeeded = connection_ && connection_->execute(sql, arguments); };
    runOnQueue(work);
    return succeeded;
}

std::optional<std::vector<Row>> Database::query(std::string_view sql, std::span<const Value> arguments) {
    std::optional<std::vector<Row>> rows;
    auto work = [&] {
        if (connection_)
            rows = connection_->query(sql, arguments);
    };
    runOnQueue(work);
    return rows;
}

bool Database::inDatabase(const std::function<void(Connection&)>& work) {
    bool ran = false;
    auto run = [&] {
        if (!connection_)
            return;
        work(*connection_);
        ran = true;
    };
    runOnQueue(run);
    return ran;
}

bool Database::inTransaction(const std::function<bool(Connection&)>& work) {
    bool committed = false;
    auto run = [&] {
        if (connection_)
            committed = connection_->transaction([&] { return work(*connection_); });
    };
    runOnQueue(run);
    return committed;
}

} // namespace db
