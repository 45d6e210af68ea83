#pragma once

#include <optional>
#include <string>
#include <utility>

// The watch a request is about, by its DeviceID, as the catalogue of actions takes it. Only whoever
// holds the watch a request is for can name it: a screen's own watch (screenkit/ScreenWatch) and the
// owners of the current watch, which derive from NamedWatch::Issuer. So a screen cannot build a
// request about a watch from a shared setting it read at a tap, after something else rewrote it
// (tools/layers refuses an issuer anywhere else in the screens).
class NamedWatch {
public:
    const std::optional<std::string>& deviceId() const { return deviceId_; }

    class Issuer {
    protected:
        static NamedWatch issue(std::optional<std::string> deviceId) {
            return NamedWatch(std::move(deviceId));
        }
    };

private:
    explicit NamedWatch(std::optional<std::string> deviceId) : deviceId_(std::move(deviceId)) {}

    std::optional<std::string> deviceId_;
};
