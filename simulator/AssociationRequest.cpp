/*
 * Files one account's request to bind a watch with that watch's administrator. It checks that the
 * watch, the requester and an administrator exist and that the requester is not bound yet. It then
 * stores the request and adds a type-2 message-record entry worded for the administrator.
 */
#include "simulator/AssociationRequest.h"

#include "platform/net/Json.h"
#include "simulator/MessageRecords.h"
#include "simulator/ServiceWording.h"
#include "simulator/actions/BoundDevice.h"

namespace simulator {

namespace {
// The type of both entries: another user asks to bind the watch.
constexpr int kBindingRequest = 2;
} // namespace

std::optional<AssociationRequest> AssociationRequest::ask(SimulatorStore& store, const std::string& deviceId,
                                                          const std::string& requesterLoginId) {
    const auto watch = store.device(deviceId);
    const auto requester = store.account(requesterLoginId);
    // Every refusal returns before anything is stored, so a refused request leaves the store as it
    // was.
    if (!watch || !requester || isBound(store, requesterLoginId, deviceId))
        return std::nullopt;
    const auto administrator = store.administratorOf(deviceId);
    if (!administrator)
        return std::nullopt;
    store.addAssociationRequest(deviceId, requesterLoginId);
    // Without a UserId the LoginId stands in, and without a Name the name is empty, so Content can
    // read "loginId,".
    const std::string userId = net::jsonText(requester->record, "UserId").value_or(requesterLoginId);
    const std::string name = net::jsonText(requester->record, "Name").value_or("");
    const std::string babyName = net::jsonText(*watch, "BabyName").value_or("");
    AssociationRequest request{*administrator, userId + "," + name,
                               worded(store, *administrator, wordings::kAssociationRequest, name, babyName)};
    MessageRecords(store).addFor(request.administrator, deviceId, kBindingRequest, request.content,
                                 request.message);
    return request;
}

} // namespace simulator
