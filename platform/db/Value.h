#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace db {

// One argument bound to a statement's placeholder: NULL, an integer, a real or a text. A text is
// either owned or borrowed; a borrowed one is bound without a copy, so the caller keeps it alive
// until the statement it is bound to has run (the length of one call of Connection or Database).
class Value {
public:
    using Storage = std::variant<std::monostate, long long, double, std::string, std::string_view>;

    Value() = default;
    Value(std::nullopt_t) {}
    Value(std::string text) : storage_(std::move(text)) {}
    Value(std::string_view text) : storage_(std::string(text)) {}
    Value(const char* text) : storage_(std::string(text)) {}
    // An absent text binds NULL.
    Value(const std::optional<std::string>& text) {
        if (text)
            storage_ = *text;
    }
    Value(long long number) : storage_(number) {}
    Value(int number) : storage_(static_cast<long long>(number)) {}
    Value(double number) : storage_(number) {}

    // The text without a copy; an absent one binds NULL.
    static Value borrowing(std::string_view text) {
        Value value;
        value.storage_ = text;
        return value;
    }
    static Value borrowing(const std::optional<std::string>& text) {
        return text ? borrowing(std::string_view(*text)) : Value();
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }
    const Storage& storage() const { return storage_; }

private:
    Storage storage_;
};

} // namespace db
