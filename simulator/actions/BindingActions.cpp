/*
 * Answers the steps a watch's binding goes through: checking a bind number, binding, confirming
 * another account's request, renaming a contact and unbinding. watchToBind finds the watch by bind
 * number and refuses unknown or already bound ones. linkDevice binds at once when the watch has no
 * administrator; otherwise it files an AssociationRequest, which the administrator's
 * LinkDeviceConfirm consumes before binding. Each completed binding saves the watch, binds it,
 * then leaves the requester a Type 3 entry.
 */
#include "platform/net/Json.h"
#include "simulator/ActionRegistry.h"
#include "simulator/AssociationRequest.h"
#include "simulator/ServiceWording.h"
#include "simulator/SimulatorStore.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/BoundDevice.h"
#include "simulator/actions/Replies.h"

#include <algorithm>
#include <optional>
#include <string>

namespace simulator {
namespace {

using nlohmann::json;

// A watch's administrator decides who else may follow it: a watch nobody administers is bound at
// once to whoever asks (and that account becomes its administrator), an administered one only after
// the administrator has confirmed the request.

json refused() { return reply(3, "no_permission"); }

// Falls back to the login id itself when the account is unknown or its record has no readable
// UserId.
std::string userIdOf(SimulatorStore& store, const std::string& loginId) {
    const auto account = store.account(loginId);
    return account ? net::jsonText(account->record, "UserId").value_or(loginId) : loginId;
}

// An entry for the account's next poll, as the service leaves one for every event.
void leaveEntry(SimulatorStore& store, const std::string& loginId, int type, const std::string& deviceId,
                const std::string& content, const std::string& message) {
    store.addNotification(loginId,
                          {{"Type", type}, {"DeviceID", deviceId}, {"Content", content}, {"Message", message}});
}

// The requester's entry in the watch's phone book, so that the watch can call it.
void addContactFor(SimulatorStore& store, json& watch, const std::string& loginId, const std::string& name,
                   const std::string& photo) {
    const auto account = store.account(loginId);
    json contacts = watch.value("ContactArr", json::array());
    if (!contacts.is_array())
        contacts = json::array();
    // Contact ids start at 3001 and go one past the highest in use: entries 3001 and 3004 give
    // 3005.
    long long nextId = 3001;
    for (const json& contact : contacts)
        nextId = std::max(nextId, net::jsonInteger(contact, "DeviceContactId") + 1);
    // PhoneNumber is empty when the account is unknown; ObjectId ties the entry to the requester's
    // user id.
    contacts.push_back({{"DeviceContactId", std::to_string(nextId)},
                        {"Relationship", name},
                        {"Photo", photo},
                        {"PhoneNumber", account ? account->phoneNumber : ""},
                        {"PhoneShort", ""},
                        {"Type", "1"},
                        {"ObjectId", userIdOf(store, loginId)},
                        {"HeadImg", ""}});
    watch["ContactArr"] = std::move(contacts);
}

// The watch of "bindNumber" when the account may ask for it; else the refusal to answer.
struct WatchToBind {
    std::optional<json> watch;
    std::string deviceId;
    // Set when the call must be answered with it; deviceId stays empty when no watch has the bind
    // number.
    std::optional<json> refusal;
};

WatchToBind watchToBind(const ServiceCall& call, SimulatorStore& store) {
    WatchToBind found{store.deviceByBindNumber(call.value("bindNumber")), "", std::nullopt};
    if (!found.watch) {
        found.refusal = reply(3, "device_no_exist");
        return found;
    }
    found.deviceId = text(*found.watch, "DeviceID");
    if (isBound(store, call.value("loginId"), found.deviceId))
        found.refusal = reply(4, "equipment_has_been_associated");
    return found;
}

json linkDeviceCheck(const ServiceCall& call, SimulatorStore& store) {
    const auto [watch, deviceId, refusal] = watchToBind(call, store);
    if (refusal)
        return *refusal;
    const std::string& loginId = call.value("loginId");
    // A request still waiting for the administrator answers Code 5 before anything else.
    if (store.hasAssociationRequest(deviceId, loginId))
        return reply(5, "wait_admin_confirm");
    // The watch's id comes with both answers that lead on to a binding.
    json answer = !store.administratorOf(deviceId) && text(*watch, "BabyName").empty()
                      ? reply(2, "device_needs_name")
                      : reply(1, "device_can_be_bound");
    answer["DeviceId"] = deviceId;
    return answer;
}

json linkDevice(const ServiceCall& call, SimulatorStore& store) {
    auto [watch, deviceId, refusal] = watchToBind(call, store);
    if (refusal)
        return *refusal;
    const std::string& loginId = call.value("loginId");
    const bool relationForm = call.has("photo");
    const std::string& name = call.value("name");
    // With an administrator nothing is bound. The administrator gets a Type 2 entry only when ask
    // returns a request. Either way the answer is the waiting code of the form used: 2 for the
    // relation form, 5 for the name form.
    if (store.administratorOf(deviceId)) {
        if (const auto request = AssociationRequest::ask(store, deviceId, loginId))
            leaveEntry(store, request->administrator, 2, deviceId, request->content, request->message);
        return relationForm ? reply(2, "wait_admin_confirm") : reply(5, "wait_admin_confirm");
    }
    // No administrator: the requester's user id goes into the watch's UserId. The relation form
    // (with "photo") adds the requester to the phone book, while the name form names the watch.
    watch->operator[]("UserId") = userIdOf(store, loginId);
    if (relationForm)
        addContactFor(store, *watch, loginId, name, call.value("photo"));
    else
        watch->operator[]("BabyName") = name;
    store.saveDevice(*watch);
    store.bindDevice(loginId, deviceId);
    leaveEntry(store, loginId, 3, deviceId, "",
               worded(store, loginId, wordings::kJoined, "", text(*watch, "BabyName")));
    return reply(1, "bind_success");
}

json linkDeviceConfirm(const ServiceCall& call, SimulatorStore& store) {
    const std::string& deviceId = call.value("deviceId");
    auto watch = store.device(deviceId);
    const auto requester = store.accountByUserId(call.value("userId"));
    // Every failed condition answers the same Code 3. takeAssociationRequest is last in the chain,
    // so the pending request is consumed only after the watch, the requester, the administrator
    // and confirm "1" all check out.
    if (!watch || !requester || store.administratorOf(deviceId) != call.value("loginId") ||
        call.value("confirm") != "1" || !store.takeAssociationRequest(deviceId, requester->loginId))
        return refused();
    // The name and photo of the requester's phone-book entry are the ones the administrator sends.
    addContactFor(store, *watch, requester->loginId, call.value("name"), call.value("photo"));
    store.saveDevice(*watch);
    store.bindDevice(requester->loginId, deviceId);
    leaveEntry(store, requester->loginId, 3, deviceId, "",
               worded(store, requester->loginId, wordings::kJoined, "", text(*watch, "BabyName")));
    return reply(1);
}

json editRelation(const ServiceCall& call, SimulatorStore& store) {
    const std::string& contactId = call.value("deviceContactId");
    for (json& watch : store.devicesOf(call.value("loginId"))) {
        // Each watch's phone book is a copy, written back and saved only when the entry is found;
        // the first watch holding the contact id wins.
        json contacts = watch.value("ContactArr", json::array());
        if (!contacts.is_array())
            continue;
        for (json& contact : contacts) {
            if (text(contact, "DeviceContactId") != contactId)
                continue;
            contact["Relationship"] = call.value("name");
            contact["Photo"] = call.value("photo");
            watch["ContactArr"] = std::move(contacts);
            store.saveDevice(watch);
            return reply(1);
        }
    }
    return refused();
}

json releaseBound(const ServiceCall& call, SimulatorStore& store) {
    const std::string& deviceId = call.value("deviceId");
    const std::string& loginId = call.value("loginId");
    if (!isBound(store, loginId, deviceId))
        return refused();
    // The administrator leaving frees the watch for the next parent who binds it.
    if (store.administratorOf(deviceId) == loginId) {
        // A missing watch entry does not stop the unbinding.
        if (auto watch = store.device(deviceId)) {
            watch->operator[]("UserId") = "";
            store.saveDevice(*watch);
        }
    }
    store.unbindDevice(loginId, deviceId);
    return reply(1);
}

} // namespace

// The two LinkDevice parameter lists are its name form and its relation form; linkDevice tells
// them apart by "photo".
void addBindingActions(ActionRegistry& registry) {
    registry.add({"LinkDeviceCheck", {{"loginId", "bindNumber"}}, true, &linkDeviceCheck});
    registry.add({"LinkDevice",
                  {{"loginId", "name", "bindNumber", "language", "timeZone"},
                   {"loginId", "photo", "name", "bindNumber", "language", "timeZone"}},
                  true,
                  &linkDevice});
    registry.add({"LinkDeviceConfirm",
                  {{"loginId", "deviceId", "userId", "name", "photo", "confirm"}},
                  true,
                  &linkDeviceConfirm});
    registry.add({"EditRelation", {{"loginId", "name", "photo", "deviceContactId"}}, true, &editRelation});
    registry.add({"ReleaseBound", {{"loginId", "deviceId"}}, true, &releaseBound});
}

} // namespace simulator
