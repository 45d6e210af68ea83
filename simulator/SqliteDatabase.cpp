/*
 * Wraps one SQLite connection: the constructor opens a file or an in-memory database in
 * write-ahead logging mode, and execute and query both go through run, which prepares one
 * statement, binds text or NULL arguments, steps it and, for query, copies each row. A connection
 * that failed to open keeps db_ null, so later calls answer false or no rows.
 */
#include "simulator/SqliteDatabase.h"

#include <sqlite3.h>

namespace simulator {

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) {
    // ":memory:" is SQLite's name for a private database that lasts only as long as the
    // connection.
    const std::string name = file.empty() ? ":memory:" : file.string();
    if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails; it carries the message and must
        // still be closed.
        lastError_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    executeScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(db_);
}

bool SqliteDatabase::execute(const std::string& sql, const Arguments& arguments) {
    return run(sql, arguments, nullptr);
}

bool SqliteDatabase::executeScript(const std::string& sql) {
    if (!db_)
        return false;
    char* error = nullptr;
    const bool ok = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        lastError_ = error ? error : "error";
    sqlite3_free(error);
    return ok;
}

std::vector<SqliteDatabase::Row> SqliteDatabase::query(const std::string& sql, const Arguments& arguments) {
    std::vector<Row> rows;
    run(sql, arguments, &rows);
    return rows;
}

bool SqliteDatabase::run(const std::string& sql, const Arguments& arguments, std::vector<Row>* rows) {
    if (!db_)
        return false;
    sqlite3_stmt* statement = nullptr;
    // Only the first statement of sql is compiled and the rest is ignored; several statements need
    // executeScript.
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        return false;
    }
    // SQLite numbers parameters from 1, so arguments {"a", nullopt} bind ?1 to 'a' and ?2 to NULL;
    // SQLITE_TRANSIENT makes SQLite copy the text.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        if (arguments[i])
            sqlite3_bind_text(statement, index, arguments[i]->data(), static_cast<int>(arguments[i]->size()),
                              SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(statement, index);
    }
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!rows)
            continue;
        Row row;
        const int columns = sqlite3_column_count(statement);
        for (int column = 0; column < columns; ++column) {
            // Any column type reads as text; SQL NULL gives a null pointer and stays absent.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            if (text)
                row.emplace_back(
                    std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
            else
                row.emplace_back(std::nullopt);
        }
        rows->push_back(std::move(row));
    }
    // Anything but SQLITE_DONE is a failure; rows read before it stay in the vector that query
    // returns.
    const bool ok = status == SQLITE_DONE;
    if (!ok)
        lastError_ = sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    return ok;
}

} // namespace simulator
