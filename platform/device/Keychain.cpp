#include "platform/device/Keychain.h"

#include "platform/core/Paths.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace device {

namespace {

// One process-wide lock keeps read-modify-write of the file whole.
std::mutex& keychainMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

using Items = std::map<std::string, std::string, std::less<>>;

bool isValidName(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

// The items, stored as {"name": "hex of the value"} so that any bytes survive; absent when the
// file exists but is not such a document.
std::optional<Items> readItems(const std::filesystem::path& path) {
    const auto text = core::readFile(path);
    if (!text) {
        return Items{};
    }
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return std::nullopt;
    }
    Items items;
    for (const auto& [name, hex] : document.items()) {
        auto value = hex.is_string() ? core::bytesFromHex(hex.get<std::string>()) : std::nullopt;
        if (!value) {
            return std::nullopt;
        }
        items.emplace(name, std::move(*value));
    }
    return items;
}

bool writeItems(const std::filesystem::path& path, const Items& items) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [name, value] : items) {
        document[name] = core::hexText(value);
    }
    std::string text;
    try {
        text = document.dump(1, '\t') + "\n";
    } catch (const nlohmann::json::exception&) {
        return false; // a name that is not UTF-8 text
    }
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR); // a replaced file keeps its mode: make sure it is private
    return core::writeFileAtomically(path, text);
}

// The items to change; an unreadable file is set aside, never overwritten, so nothing is lost.
Items itemsForChange(const std::filesystem::path& path) {
    if (auto items = readItems(path)) {
        return *items;
    }
    std::error_code error;
    std::filesystem::rename(path, std::filesystem::path(path) += ".unreadable", error);
    return {};
}

} // namespace

std::filesystem::path Keychain::file() {
    return core::Paths::library() / "keychain";
}

bool Keychain::set(std::string_view name, std::string_view value) {
    if (!isValidName(name)) {
        return false;
    }
    std::lock_guard lock(keychainMutex());
    const auto path = file();
    Items items = itemsForChange(path);
    items.insert_or_assign(std::string(name), std::string(value));
    return writeItems(path, items);
}

std::optional<std::string> Keychain::get(std::string_view name) {
    std::lock_guard lock(keychainMutex());
    const auto items = readItems(file());
    if (!items) {
        return std::nullopt;
    }
    if (auto found = items->find(name); found != items->end()) {
        return found->second;
    }
    return std::nullopt;
}

bool Keychain::remove(std::string_view name) {
    std::lock_guard lock(keychainMutex());
    const auto path = file();
    Items items = itemsForChange(path);
    const auto found = items.find(name);
    if (found == items.end()) {
        return true;
    }
    items.erase(found);
    return writeItems(path, items);
}

} // namespace device
