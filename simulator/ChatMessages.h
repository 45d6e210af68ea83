#pragma once

#include "simulator/SimulatorStore.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace simulator {

// The chat between a watch and its family, kept in the simulator's state: each message's file (an
// AMR voice or a text's UTF-8 body) under its server path (watch id "/" name), served at
// "/IFile/GetAMR", and one pending "VoiceList" entry per account bound to the watch, handed out
// once by that account's next "GetDeviceVoice". A message from another account or from the watch
// raises the account's unread voice count, which its home poll turns into a refresh.
class ChatMessages {
public:
    enum class Kind { Voice, Text };

    explicit ChatMessages(SimulatorStore& store);

    // A message from an account (Type "3", ObjectId its UserId), or from the watch (sender empty:
    // Type "1", ObjectId the watch's DeviceID). Answers the entry, or nothing for an unknown watch.
    std::optional<nlohmann::json> add(const std::string& deviceId, const std::string& senderLoginId,
                                      Kind kind, const std::string& body, long long length);
    // The entries not yet handed to the account for the watch, oldest first; handed out now.
    nlohmann::json take(const std::string& loginId, const std::string& deviceId);
    std::optional<std::string> file(const std::string& serverPath);

    // A whole AMR-NB file: the header, then frames whole by their frame-type sizes; at least one.
    static bool isAmrFile(const std::string& bytes);

private:
    SimulatorStore& store_;
};

} // namespace simulator
