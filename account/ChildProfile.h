#pragma once

#include "platform/core/UserSettings.h"
#include "platform/gfx/Image.h"
#include "service/NamedWatch.h"
#include "service/ServiceRequest.h"
#include "store/DataManager.h"
#include "store/DeviceModel.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The rules of the child's profile screen, apart from its views: the two forms, the stored forms of
// gender and grade, the working copies the screen keeps in the user settings, and what a save sends
// and stores.
//
// Gender is stored as the index into (girl, boy) and sent as "2" girl / "1" boy; the grade is stored
// as the index 0 to 11 into the grade names and sent as 1 to 12.
namespace ChildProfile {

// The nickname is at most this many UTF-16 units.
inline constexpr std::size_t kNameLimit = 8;
// The service keeps no larger picture.
inline constexpr std::uint32_t kMaxPictureSide = 1024;
inline constexpr std::size_t kMaxPictureBytes = 4u << 20;

// Localisation keys, in index order.
const std::vector<std::string>& genderKeys();
const std::vector<std::string>& gradeKeys();

// The K4 form (picture and the two numbers only): the K4 wording is chosen or the watch is of type "2".
bool isK4Form(const DeviceModel& watch, long long deviceModelType);
// The index a stored Gender or Grade names in a list of that many names: 0 for a missing, empty or
// unreadable value and for one outside the list.
std::size_t storedIndex(const std::optional<std::string>& stored, std::size_t count);

// The user settings behind the rows ("babyName", "phone", "phoneShort", "sex", "sexx", "birthday",
// "grade", "grades").
struct WorkingCopies {
    std::string babyName, phone, phoneShort;
    std::string sex;  // as sent
    std::string sexx; // as stored
    std::string birthday;
    long long grade = 0;  // as stored
    long long grades = 0; // as sent

    static WorkingCopies read(const core::UserSettings& settings);
};

// The gender a row shows, as both working copies: boy only when the text is the boy's name.
void setGender(core::UserSettings& settings, const std::string& shown, const std::string& boyName);
// The grade a row shows, as both working copies; a text that is no grade name changes nothing.
void setGrade(core::UserSettings& settings, const std::string& shown,
              const std::vector<std::string>& gradeNames);

// True when the copies say what the record holds and no picture waits to be sent; compared as texts.
bool isUnchanged(const WorkingCopies& copies, const DeviceModel& watch, bool picturePending);

// What one save sends, kept until its reply so that the reply stores what was sent, on the watch it
// was sent for.
struct Save {
    std::string deviceId;
    bool k4 = false;
    WorkingCopies copies;
    std::string photoPng; // empty: no new picture
};
ServiceRequest request(const NamedWatch& watch, const Save& save);
// Writes an accepted save into the watch's row; Photo becomes the reply's path, or stays when the
// reply names none. False when the store refused.
bool store(DataManager& manager, const Save& save, const std::optional<std::string>& photo);

// The cropped picture as the profile uploads it: scaled so that its shorter side is 100 (aspect
// fill), then PNG. None when the picture has no area, will not encode or exceeds the service's caps.
struct UploadPicture {
    gfx::ImagePtr image;
    std::string png;
};
std::optional<UploadPicture> uploadPicture(const gfx::ImagePtr& cropped);

} // namespace ChildProfile
