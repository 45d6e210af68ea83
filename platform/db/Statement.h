#pragma once

#include "platform/db/Row.h"
#include "platform/db/Value.h"

#include <memory>
#include <span>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// One prepared statement. Values only ever reach SQLite as bound arguments.
class Statement {
public:
    enum class Step { Row, Done, Failed };

    // Null when the text does not compile (a syntax error, a missing table or column).
    static std::unique_ptr<Statement> prepare(sqlite3* connection, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the arguments to the placeholders in order; false when their number does not match.
    // Texts are bound without a copy: the arguments stay alive until reset() has run.
    bool bind(std::span<const Value> arguments);
    Step step();
    // The row the last step produced.
    Row row() const;
    // Makes the statement ready to be bound and run again, releasing what it holds.
    void reset();

private:
    explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}

    sqlite3_stmt* statement_;
};

} // namespace db
