/*
 * Turns each RecordTable specialization into a runtime list of its table name and column names,
 * built once, and answers lookups of a table or column by name without regard to ASCII case,
 * giving back the declared spelling. A compile-time check ties each record's size to its column
 * count, so a field added without a column stops the build.
 */
#include "store/Schema.h"

#include <algorithm>

namespace {

template <class Record> TableSchema schemaOf() {
    TableSchema schema{RecordTable<Record>::table, {}};
    for (const auto& column : RecordTable<Record>::columns)
        schema.columns.push_back(column.name);
    return schema;
}

// Each record is nothing but its columns' fields.
template <class Record> constexpr bool coversEveryField() {
    // PhotoModel has 12 columns, so its size must be 12 times that of one optional string; a
    // thirteenth field without a column makes it larger and the assertion fails.
    return sizeof(Record) == RecordTable<Record>::columns.size() * sizeof(std::optional<std::string>);
}
static_assert(coversEveryField<DeviceModel>() && coversEveryField<DeviceSetModel>() &&
              coversEveryField<ContactModel>() && coversEveryField<Friendlist>() &&
              coversEveryField<AudioModel>() && coversEveryField<MessageModel>() &&
              coversEveryField<ShortMessageModel>() && coversEveryField<LocationCache>() &&
              coversEveryField<LocationModel>() && coversEveryField<PhotoModel>());

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

const std::vector<TableSchema>& storeTables() {
    // Built on the first call and const afterwards, so the pointers findStoreTable returns stay
    // valid for the rest of the program.
    static const std::vector<TableSchema> tables{
        schemaOf<DeviceModel>(),       schemaOf<DeviceSetModel>(), schemaOf<ContactModel>(),
        schemaOf<Friendlist>(),        schemaOf<AudioModel>(),     schemaOf<MessageModel>(),
        schemaOf<ShortMessageModel>(), schemaOf<LocationCache>(),  schemaOf<LocationModel>(),
        schemaOf<PhotoModel>(),
    };
    return tables;
}

const TableSchema* findStoreTable(std::string_view name) {
    for (const TableSchema& table : storeTables())
        if (equalIgnoringAsciiCase(table.name, name))
            return &table;
    return nullptr;
}

std::optional<std::string_view> findStoreColumn(const TableSchema& table, std::string_view name) {
    for (std::string_view column : table.columns)
        if (equalIgnoringAsciiCase(column, name))
            return column;
    return std::nullopt;
}
