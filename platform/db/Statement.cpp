/*
 * Wraps one SQLite prepared statement and its life from compiling to reuse. prepare compiles the
 * text; bind attaches Value arguments to the placeholders by position; step advances, and after
 * each Step::Row the caller copies the current row out with row(); reset makes the statement ready
 * for the next bind. The destructor finalizes the statement, so a Statement lives as long as its
 * unique_ptr.
 */
#include "platform/db/Statement.h"

#include <sqlite3.h>
#include <type_traits>
#include <variant>

namespace db {

std::unique_ptr<Statement> Statement::prepare(sqlite3* connection, std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    // SQLite can answer SQLITE_OK with no statement, for text that holds only spaces or comments,
    // so a null result is treated as a failure too.
    if (sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
            SQLITE_OK ||
        statement == nullptr) {
        // sqlite3_finalize accepts a null pointer, so both failure paths share this line.
        sqlite3_finalize(statement);
        return nullptr;
    }
    return std::unique_ptr<Statement>(new Statement(statement));
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

bool Statement::bind(std::span<const Value> arguments) {
    // The count is checked before anything is bound: two placeholders with one argument fail here
    // and bind nothing.
    if (static_cast<int>(arguments.size()) != sqlite3_bind_parameter_count(statement_))
        return false;
    // SQLite numbers placeholders from 1.
    int index = 1;
    for (const Value& argument : arguments) {
        int result = SQLITE_OK;
        std::visit(
            [&](const auto& value) {
                using Kind = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Kind, std::string> || std::is_same_v<Kind, std::string_view>) {
                    // A null pointer would bind NULL, not the empty text.
                    const char* text = value.data() ? value.data() : "";
                    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text,
                    // owned by the Value or borrowed by it, must outlive every step until reset()
                    // clears the bindings.
                    result = sqlite3_bind_text64(statement_, index, text, value.size(), SQLITE_STATIC,
                                                 SQLITE_UTF8);
                } else if constexpr (std::is_same_v<Kind, long long>) {
                    result = sqlite3_bind_int64(statement_, index, value);
                } else if constexpr (std::is_same_v<Kind, double>) {
                    result = sqlite3_bind_double(statement_, index, value);
                } else {
                    // Only std::monostate is left here, and it binds NULL.
                    result = sqlite3_bind_null(statement_, index);
                }
            },
            argument.storage());
        // Binding stops at the first failure; any earlier bindings stay until reset().
        if (result != SQLITE_OK)
            return false;
        ++index;
    }
    return true;
}

Statement::Step Statement::step() {
    // Every other result code, busy and errors alike, becomes Failed; the connection keeps
    // SQLite's message for the reason.
    switch (sqlite3_step(statement_)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Failed;
    }
}

Row Statement::row() const {
    // Zero for a statement that yields no columns, which gives an empty Row.
    const int count = sqlite3_column_count(statement_);
    std::vector<Row::Column> columns;
    columns.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // NULL becomes an empty optional, so it stays distinct from an empty text.
        if (sqlite3_column_type(statement_, i) == SQLITE_NULL) {
            columns.emplace_back();
            continue;
        }
        // The pointer first, then the length, which is that of the form just asked for.
        const void* bytes = sqlite3_column_type(statement_, i) == SQLITE_BLOB
                                ? sqlite3_column_blob(statement_, i)
                                : static_cast<const void*>(sqlite3_column_text(statement_, i));
        // For a blob this is its byte count; for anything else it is the length of the text form
        // just fetched, without the terminator.
        const auto length = static_cast<std::size_t>(sqlite3_column_bytes(statement_, i));
        // A zero-length blob comes back as a null pointer, and it is stored as the empty text.
        columns.emplace_back(bytes ? std::string(static_cast<const char*>(bytes), length) : std::string());
    }
    return Row(std::move(columns));
}

void Statement::reset() {
    // Resetting first and then clearing the bindings lets go of the borrowed text pointers, so the
    // caller's arguments may end after this.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

} // namespace db
