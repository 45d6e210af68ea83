/*
 * Handles the two forms of "UpdateDevice" for a bound watch. The full form edits the profile:
 * name, numbers, an optional photo, and optionally gender, birthday and grade. The single-field
 * form edits only the name or one number. Both forms are registered under the same action name
 * with different parameter sets. The full form checks a hex-encoded PNG against size caps and
 * converts the screen's gender and grade to the values the watch list uses. It then writes the
 * fields into the device object and saves the picture and the device.
 */
#include "platform/core/Text.h"
#include "platform/net/Json.h"
#include "simulator/ActionRegistry.h"
#include "simulator/SimulatorStore.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/BoundDevice.h"
#include "simulator/actions/Replies.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace simulator {
namespace {

using nlohmann::json;

// 4 << 20 is 4194304 bytes; the hex text may hold twice that many characters.
constexpr std::size_t kMaxPictureBytes = 4u << 20;
constexpr std::uint32_t kMaxPictureSide = 1024;
// The eight-byte signature every PNG file begins with.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// Reads four bytes starting at `at` as an unsigned big-endian number; for example, bytes 00 00 01
// 40 give 320. The caller must ensure at + 4 does not exceed the size.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Lowercase hex of a PNG within the caps, as the header (IHDR, the first chunk) declares its size.
bool isAcceptablePicture(const std::string& hex) {
    // The text is checked before decoding: at most 2 * kMaxPictureBytes characters, all lowercase
    // hex. Uppercase digits are rejected.
    if (hex.size() > 2 * kMaxPictureBytes || !std::all_of(hex.begin(), hex.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        }))
        return false;
    const auto bytes = core::bytesFromHex(hex);
    // 24 bytes cover the 8-byte signature, the 4-byte chunk length, the 4-byte type at offset 12
    // that must be "IHDR", and the width and height at offsets 16 and 20.
    if (!bytes || bytes->size() < 24 || !bytes->starts_with(kPngSignature) || bytes->substr(12, 4) != "IHDR")
        return false;
    const std::uint32_t width = bigEndian(*bytes, 16);
    const std::uint32_t height = bigEndian(*bytes, 20);
    // Only the declared header size is judged, not the image data. For example, 1024 by 768
    // passes, while 1025 wide or 0 high fails.
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

// A number the screen cleared comes as "-1" (or "" in the longer form's watch number).
std::string numberValue(const std::string& sent) {
    // Only "-1" becomes empty; any other text, including the empty text, passes unchanged.
    return sent == "-1" ? std::string() : sent;
}

// The value is compared to the plain decimal text of each integer, so "01" or " 1" do not match,
// while "12" matches in 1 to 12.
bool isOneOf(const std::string& value, int first, int last) {
    for (int i = first; i <= last; ++i) {
        if (value == std::to_string(i))
            return true;
    }
    return false;
}

// The profile screen sends the gender as "1" boy or "2" girl and the grade as 1 to 12, while the
// watch list answers what the screen stores and reads: the index into (girl, boy) and 0 to 11.
std::string listedGender(const std::string& sent) {
    // "1" stays "1" and anything else becomes "0"; the caller has already limited the value to "1"
    // or "2".
    return sent == "1" ? "1" : "0";
}

std::string listedGrade(const std::string& sent) {
    // std::stoi cannot fail here because isOneOf has already required 1 to 12; for example, "12"
    // becomes "11".
    return std::to_string(std::stoi(sent) - 1);
}

json updateProfile(const ServiceCall& call, SimulatorStore& store) {
    auto device = boundDevice(call, store);
    if (!device)
        return reply(2, "device_not_found");
    const std::string& photo = call.value("photo");
    if (!photo.empty() && !isAcceptablePicture(photo))
        return reply(3, "photo_not_accepted");
    // The presence of gender selects the longer form, which then also requires a valid grade.
    const bool details = call.has("gender");
    // Both checks come before any field is written or saved, so a rejected request stores nothing.
    if (details && (!isOneOf(call.value("gender"), 1, 2) || !isOneOf(call.value("grade"), 1, 12)))
        return reply(3, "edit_fail");
    (*device)["BabyName"] = call.value("babyName");
    (*device)["PhoneNumber"] = numberValue(call.value("phoneNumber"));
    (*device)["PhoneCornet"] = numberValue(call.value("phoneCornet"));
    if (details) {
        (*device)["Gender"] = listedGender(call.value("gender"));
        (*device)["Birthday"] = call.value("birthday");
        (*device)["Grade"] = listedGrade(call.value("grade"));
    }
    if (!photo.empty())
        (*device)["Photo"] = store.savePicture("/Head", "Device" + call.value("deviceId"), photo);
    store.saveDevice(*device);
    json answer = reply(1);
    // The answer carries the stored photo value, which is the earlier one when no photo was sent.
    answer["Photo"] = net::jsonText(*device, "Photo").value_or("");
    return answer;
}

// One field of the profile alone: the child's name, the watch's number or its short number.
json updateProfileField(const ServiceCall& call, SimulatorStore& store) {
    auto device = boundDevice(call, store);
    if (!device)
        return reply(2, "device_not_found");
    // Only the first present field is written, in the order name, number, short number. The last
    // branch runs whenever neither the name nor the number is present.
    if (call.has("babyName"))
        (*device)["BabyName"] = call.value("babyName");
    else if (call.has("phoneNumber"))
        (*device)["PhoneNumber"] = numberValue(call.value("phoneNumber"));
    else
        (*device)["PhoneCornet"] = numberValue(call.value("phoneCornet"));
    store.saveDevice(*device);
    return reply(1);
}

} // namespace

void addProfileActions(ActionRegistry& registry) {
    registry.add({"UpdateDevice",
                  {{"loginId", "deviceId", "babyName", "photo", "phoneNumber", "phoneCornet"},
                   {"loginId", "deviceId", "babyName", "photo", "phoneNumber", "phoneCornet", "gender",
                    "birthday", "grade"}},
                  true,
                  &updateProfile});
    registry.add({"UpdateDevice",
                  {{"loginId", "deviceId", "babyName"},
                   {"loginId", "deviceId", "phoneNumber"},
                   {"loginId", "deviceId", "phoneCornet"}},
                  true,
                  &updateProfileField});
}

} // namespace simulator
