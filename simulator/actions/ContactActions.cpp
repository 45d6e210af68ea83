/*
 * Answers the phone-book and friend actions for the watches bound to an account. Phone-book edits
 * use findContact to locate an entry by its DeviceContactId across all of the account's watches,
 * change a copy of ContactArr and save the whole watch back. AddContact instead needs the named
 * watch and caps its phone book. Friend actions first check which watch owns the friendship, then
 * go through the store.
 */
#include "platform/net/Json.h"
#include "simulator/ActionRegistry.h"
#include "simulator/SimulatorStore.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/BoundDevice.h"
#include "simulator/actions/Replies.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace simulator {
namespace {

using nlohmann::json;

// A watch's phone book holds at most this many entries.
constexpr std::size_t kPhoneBookLimit = 50;
// The largest picture taken, as hexadecimal text (the application sends 50 x 50 PNGs).
constexpr std::size_t kMaxPictureHex = 512 * 1024;
// The lowercase hexadecimal text that every contact picture must begin with.
constexpr std::string_view kPngSignatureHex = "89504e470d0a1a0a";

// Returns a copy of the phone book; an absent or non-array ContactArr reads as empty.
json phoneBook(const json& watch) {
    json contacts = watch.value("ContactArr", json::array());
    return contacts.is_array() ? contacts : json::array();
}

// The account's watch whose phone book holds the entry, with the entry's index in it.
struct ContactPlace {
    json watch;
    std::size_t index = 0;
};

// Returns the first match in the order devicesOf lists the account's watches. The index refers to
// that watch's phoneBook copy, which saveContact and deleteContact rebuild the same way.
std::optional<ContactPlace> findContact(const ServiceCall& call, SimulatorStore& store) {
    const std::string& contactId = call.value("deviceContactId");
    for (json& watch : store.devicesOf(call.value("loginId"))) {
        const json contacts = phoneBook(watch);
        for (std::size_t index = 0; index < contacts.size(); ++index) {
            if (text(contacts[index], "DeviceContactId") == contactId)
                return ContactPlace{std::move(watch), index};
        }
    }
    return std::nullopt;
}

json noSuchContact() {
    return reply(3, "contact_not_found");
}

// Holds only while place.index still points into the phone book of the watch it was found in.
void saveContact(SimulatorStore& store, ContactPlace& place, const json& contact) {
    json contacts = phoneBook(place.watch);
    contacts[place.index] = contact;
    place.watch["ContactArr"] = std::move(contacts);
    store.saveDevice(place.watch);
}

bool isDigits(std::string_view value) {
    return !value.empty() &&
           std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number as the phone book's dialog sends it: "-1" clears it; otherwise digits, with one sign.
std::optional<std::string> numberValue(const std::string& sent) {
    // "-1" gives the empty number; "+123" and "-42" are kept with their sign; a bare "+", "12a" or
    // "" is refused.
    if (sent == "-1")
        return std::string();
    const std::string_view digits =
        sent.starts_with('-') || sent.starts_with('+') ? std::string_view(sent).substr(1) : sent;
    if (!isDigits(digits))
        return std::nullopt;
    return sent;
}

// "phoneNumber" wins when present, else "phoneShort" is edited. The number is checked before the
// contact is looked up, so a bad number answers Code 2 even for an unknown contact.
json editNumber(const ServiceCall& call, SimulatorStore& store) {
    const bool phone = call.has("phoneNumber");
    const auto value = numberValue(call.value(phone ? "phoneNumber" : "phoneShort"));
    if (!value)
        return reply(2, "phone_number_invalid");
    auto place = findContact(call, store);
    if (!place)
        return noSuchContact();
    json contact = phoneBook(place->watch)[place->index];
    contact[phone ? "PhoneNumber" : "PhoneShort"] = *value;
    saveContact(store, *place, contact);
    return reply(1, "contact_changed");
}

json deleteContact(const ServiceCall& call, SimulatorStore& store) {
    auto place = findContact(call, store);
    if (!place)
        return noSuchContact();
    json contacts = phoneBook(place->watch);
    // Later entries shift down one place and keep their ids.
    contacts.erase(contacts.begin() + static_cast<std::ptrdiff_t>(place->index));
    place->watch["ContactArr"] = std::move(contacts);
    store.saveDevice(place->watch);
    return reply(1, "contact_deleted");
}

// Requires an even length, at most 524288 hex digits (262144 bytes), the kPngSignatureHex prefix,
// and only 0-9 and a-f, so uppercase hex is refused.
bool isLowercaseHexPng(const std::string& hex) {
    return hex.size() % 2 == 0 && hex.size() <= kMaxPictureHex && hex.starts_with(kPngSignatureHex) &&
           std::all_of(hex.begin(), hex.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

json editHeadImg(const ServiceCall& call, SimulatorStore& store) {
    const std::string& hex = call.value("headImg");
    if (!isLowercaseHexPng(hex))
        return reply(2, "photo_unusable");
    auto place = findContact(call, store);
    if (!place)
        return noSuchContact();
    json contact = phoneBook(place->watch)[place->index];
    // The picture is stored under "/Head" as "Contact" plus the contact id. The path savePicture
    // answers goes into HeadImg and the reply.
    const std::string path = store.savePicture("/Head", "Contact" + text(contact, "DeviceContactId"), hex);
    contact["HeadImg"] = path;
    saveContact(store, *place, contact);
    json answer = reply(1, "contact_picture_saved");
    answer["HeadImg"] = path;
    return answer;
}

json addContact(const ServiceCall& call, SimulatorStore& store) {
    // Unlike the edits, adding needs the named watch among the account's own.
    auto watch = boundDevice(call, store);
    if (!watch)
        return reply(2, "device_not_found");
    // Only type "1" with a phone number is accepted; either failure answers Code 3.
    if (call.value("type") != "1" || call.value("phoneNum").empty())
        return reply(3, "watch_number_null");
    json contacts = phoneBook(*watch);
    // With 50 entries already, the book is full and a 51st is refused with Code 4.
    if (contacts.size() >= kPhoneBookLimit)
        return reply(4, "addressbook_limit");
    // Ids follow the binding family's rule, from 3001 and one past the highest; entries added here
    // get an empty ObjectId.
    long long nextId = 3001;
    for (const json& contact : contacts)
        nextId = std::max(nextId, net::jsonInteger(contact, "DeviceContactId") + 1);
    contacts.push_back({{"DeviceContactId", std::to_string(nextId)},
                        {"Relationship", call.value("name")},
                        {"Photo", call.value("photo")},
                        {"PhoneNumber", call.value("phoneNum")},
                        {"PhoneShort", call.value("phoneShort")},
                        {"Type", "1"},
                        {"ObjectId", ""},
                        {"HeadImg", ""}});
    (*watch)["ContactArr"] = std::move(contacts);
    store.saveDevice(*watch);
    return reply(1, "contact_added");
}

std::vector<std::string> deviceIdsOf(const ServiceCall& call, SimulatorStore& store) {
    std::vector<std::string> ids;
    for (const json& device : store.devicesOf(call.value("loginId")))
        ids.push_back(text(device, "DeviceID"));
    return ids;
}

// The friend fields of the request are the row the application drew last; the service lists the
// watch's friendships whatever they hold.
json getBabyFriendList(const ServiceCall& call, SimulatorStore& store) {
    if (!boundDevice(call, store))
        return reply(2, "device_not_found");
    json answer = reply(1);
    answer["friendList"] = store.friendsOf(call.value("deviceId"));
    return answer;
}

json deleteBabyFriend(const ServiceCall& call, SimulatorStore& store) {
    const std::string& friendId = call.value("DeviceFriendId");
    // The friendship may belong to any of the account's watches, since the call names none.
    const auto owner = store.friendshipOwner(deviceIdsOf(call, store), friendId);
    if (!owner)
        return reply(3, "friend_not_found");
    store.removeFriend(*owner, friendId);
    return reply(1, "friend_deleted");
}

// Checks run in order: an unbound watch answers 2, a friendship not owned by that watch 3, an
// empty name 4.
json updateBabyFriendName(const ServiceCall& call, SimulatorStore& store) {
    if (!boundDevice(call, store))
        return reply(2, "device_not_found");
    const std::string& friendId = call.value("DeviceFriendId");
    if (!store.friendshipOwner({call.value("deviceId")}, friendId))
        return reply(3, "friend_not_found");
    if (call.value("Name").empty())
        return reply(4, "Set_Friend_Name");
    store.renameFriend(call.value("deviceId"), friendId, call.value("Name"));
    return reply(1, "friend_renamed");
}

} // namespace

// This EditRelation has one parameter list per number field, which editNumber tells apart by
// "phoneNumber".
void addContactActions(ActionRegistry& registry) {
    // The relation form of "EditRelation" is the binding family's.
    registry.add(
        {"EditRelation",
         {{"loginId", "deviceContactId", "phoneNumber"}, {"loginId", "deviceContactId", "phoneShort"}},
         true,
         &editNumber});
    registry.add({"DeleteContact", {{"loginId", "deviceContactId"}}, true, &deleteContact});
    registry.add({"EditHeadImg", {{"loginId", "deviceContactId", "headImg"}}, true, &editHeadImg});
    registry.add({"AddContact",
                  {{"loginId", "deviceId", "type", "name", "photo", "phoneNum", "phoneShort"}},
                  true,
                  &addContact});
    // The same seven parameters are accepted in either of two orders.
    registry.add(
        {"GetBabyFriendList",
         {{"loginId", "deviceId", "DeviceFriendId", "Relationship", "FriendDevicedId", "Name", "Phone"},
          {"loginId", "deviceId", "DeviceFriendId", "Phone", "FriendDevicedId", "Relationship", "Name"}},
         true,
         &getBabyFriendList});
    registry.add({"DeleteBabyFriend", {{"loginId", "DeviceFriendId"}}, true, &deleteBabyFriend});
    registry.add({"UpdateBabyFriendName",
                  {{"loginId", "deviceId", "DeviceFriendId", "Name"}},
                  true,
                  &updateBabyFriendName});
}

} // namespace simulator
