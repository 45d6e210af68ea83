#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shell::testing {

// The in-app notifications of the names posted while it lives, in order, from whatever thread (the
// home poll posts on its own), with the count when the object is one.
class PostedNotifications {
public:
    explicit PostedNotifications(const std::vector<std::string>& names);

    std::vector<std::pair<std::string, std::optional<long long>>> taken() const;
    std::vector<std::string> names() const;
    std::size_t count(const std::string& name) const;

private:
    std::shared_ptr<int> owner_ = std::make_shared<int>(0);
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::optional<long long>>> posts_;
};

} // namespace shell::testing
