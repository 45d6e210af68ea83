#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace simulator {

// One push the service sent, as tests read it back.
struct SentPush {
    std::string loginId;
    nlohmann::json payload;
    // How many channels of the account's phone took it: 0 when none was connected (or the account
    // has no phone signed in), and the push is lost, as the poll still carries the event.
    std::size_t channels = 0;
};

} // namespace simulator
