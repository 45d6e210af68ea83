#pragma once

#include "screenkit/AssociationRequest.h"

#include <optional>
#include <string>

// The watch a screen is opened for, as its opener hands it when it makes the screen: by the bind
// number (the key of its profile, settings and phone book) or by the DeviceID (how pushes, poll
// entries and association requests name it), with the association request the screen answers, if
// it answers one. The screen's ScreenWatch finds the other key in the store.
struct WatchArgument {
    std::optional<std::string> bindNumber;
    std::optional<std::string> deviceId;
    std::optional<AssociationRequest> request;

    static WatchArgument withBindNumber(std::optional<std::string> bindNumber) {
        return {std::move(bindNumber), std::nullopt, std::nullopt};
    }
    static WatchArgument withDeviceId(std::optional<std::string> deviceId) {
        return {std::nullopt, std::move(deviceId), std::nullopt};
    }
    // The watch the request asks to follow.
    static WatchArgument answering(AssociationRequest request) {
        return {std::nullopt, request.deviceId, std::move(request)};
    }
};
