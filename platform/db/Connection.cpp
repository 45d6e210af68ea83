#include "platform/db/Connection.h"

#include <sqlite3.h>

namespace db {

namespace {

// Statements are kept by their text; a program uses few texts, and a larger set starts afresh.
constexpr std::size_t maximumKeptStatements = 128;

// Resets a statement when it goes out of use, so that it holds no lock (a pending statement would
// keep "drop table" from running).
class ResetOnExit {
public:
    explicit ResetOnExit(Statement& statement) : statement_(statement) {}
    ~ResetOnExit() { statement_.reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    Statement& statement_;
};

} // namespace

std::unique_ptr<Connection> Connection::open(const std::filesystem::path& file) {
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return nullptr;
    }
    std::unique_ptr<Connection> connection(new Connection(handle));
    // SQLite reads the file lazily: these statements are where a file that is no database, or
    // cannot be written, shows.
    if (!connection->execute("PRAGMA journal_mode=WAL") ||
        !connection->execute("PRAGMA synchronous=NORMAL") ||
        !connection->query("SELECT count(*) FROM sqlite_master"))
        return nullptr;
    return connection;
}

Connection::~Connection() {
    statements_.clear();
    sqlite3_close(handle_);
}

Statement* Connection::statementFor(std::string_view sql) {
    const std::string key(sql);
    if (auto found = statements_.find(key); found != statements_.end())
        return found->second.get();
    auto statement = Statement::prepare(handle_, sql);
    if (!statement)
        return nullptr;
    if (statements_.size() >= maximumKeptStatements)
        statements_.clear();
    return statements_.emplace(key, std::move(statement)).first->second.get();
}

bool Connection::execute(std::string_view sql, const std::vector<Value>& arguments) {
    Statement* statement = statementFor(sql);
    if (!statement)
        return false;
    ResetOnExit resetOnExit(*statement);
    if (!statement->bind(arguments))
        return false;
    for (;;) {
        switch (statement->step()) {
        case Statement::Step::Row:
            continue;
        case Statement::Step::Done:
            return true;
        case Statement::Step::Failed:
            return false;
        }
    }
}

std::optional<std::vector<Row>> Connection::query(std::string_view sql, const std::vector<Value>& arguments) {
    Statement* statement = statementFor(sql);
    if (!statement)
        return std::nullopt;
    ResetOnExit resetOnExit(*statement);
    if (!statement->bind(arguments))
        return std::nullopt;
    std::vector<Row> rows;
    for (;;) {
        switch (statement->step()) {
        case Statement::Step::Row:
            rows.push_back(statement->row());
            continue;
        case Statement::Step::Done:
            return rows;
        case Statement::Step::Failed:
            return std::nullopt;
        }
    }
}

bool Connection::transaction(const std::function<bool()>& work) {
    if (!execute("BEGIN"))
        return false;
    if (work() && execute("COMMIT"))
        return true;
    execute("ROLLBACK");
    return false;
}

long long Connection::changes() const {
    return sqlite3_changes64(handle_);
}

} // namespace db
