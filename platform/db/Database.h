#pragma once

#include "platform/core/DispatchQueue.h"
#include "platform/db/Connection.h"
#include "platform/db/Row.h"
#include "platform/db/Value.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// A database file behind one connection and one serial queue. Every call runs its work on the
// queue and returns once it has run, so statements from any thread never overlap and each sees the
// effects of those before it. Calling in from the queue's own work is a programming error: it
// aborts with a message instead of waiting for itself for ever.
class Database {
public:
    explicit Database(std::string queueLabel = "db.database");
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the file (creating it when missing), closing the one open before; false when it cannot
    // be used, and then the database stays closed.
    bool open(const std::filesystem::path& file);
    void close();
    bool isOpen();

    // One statement; false when closed or when it fails.
    bool execute(std::string_view sql, std::vector<Value> arguments = {});
    // Every row of one statement; absent when closed or when it fails.
    std::optional<std::vector<Row>> query(std::string_view sql, std::vector<Value> arguments = {});
    // Runs a group of statements on the queue, each committing on its own; false, without running
    // the work, when closed.
    bool inDatabase(const std::function<void(Connection&)>& work);
    // Runs the work inside one transaction; it answers whether to commit. False when closed or not
    // committed.
    bool inTransaction(const std::function<bool(Connection&)>& work);

private:
    void runOnQueue(const std::function<void()>& work);

    core::DispatchQueue queue_;
    std::unique_ptr<Connection> connection_; // touched only on the queue
};

} // namespace db
