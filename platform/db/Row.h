#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace db {

// One result row, its columns read by position. SQLite hands every value out as text (numbers in
// its own decimal form); an SQL NULL is an absent column, kept apart from the empty text.
class Row {
public:
    using Column = std::optional<std::string>;

    Row() = default;
    explicit Row(std::vector<Column> columns) : columns_(std::move(columns)) {}

    std::size_t columnCount() const { return columns_.size(); }
    // Absent for NULL and for a position past the last column.
    const Column& column(std::size_t index) const;
    const std::vector<Column>& columns() const { return columns_; }
    // The columns, handed over instead of copied.
    std::vector<Column> takeColumns() && { return std::move(columns_); }

private:
    std::vector<Column> columns_;
};

} // namespace db
