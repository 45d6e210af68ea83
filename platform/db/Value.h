#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace db {

// One argument bound to a statement's placeholder: NULL, an integer, a real or a text.
class Value {
public:
    using Storage = std::variant<std::monostate, long long, double, std::string>;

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

    bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }
    const Storage& storage() const { return storage_; }

private:
    Storage storage_;
};

} // namespace db
