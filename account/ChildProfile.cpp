/*
 * Implements the profile rules: key lists, stored-index parsing, the working copies in the user
 * settings, the change check, the request and the local write of a save, and the upload picture.
 * The screen reads the copies and edits them through setGender and setGrade. It compares them with
 * isUnchanged, then builds a Save. request sends that Save, and store writes it once the reply
 * accepts it.
 */
#include "account/ChildProfile.h"

#include "platform/core/Text.h"
#include "service/ServiceActions.h"
#include "widgets/ImageUtility.h"

namespace ChildProfile {
namespace {

constexpr const char* kTable = "favourite_info";

} // namespace

const std::vector<std::string>& genderKeys() {
    static const std::vector<std::string> keys{"girl", "boy"};
    return keys;
}

const std::vector<std::string>& gradeKeys() {
    static const std::vector<std::string> keys{"grade_a", "grade_b", "grade_c", "grade_d",
                                               "grade_e", "grade_f", "grade_g", "grade_h",
                                               "grade_i", "grade_j", "grade_k", "grade_l"};
    return keys;
}

bool isK4Form(const DeviceModel& watch, long long deviceModelType) {
    return deviceModelType == 1 || watch.DeviceType.value_or("") == "2";
}

std::size_t storedIndex(const std::optional<std::string>& stored, std::size_t count) {
    const long long index = core::leadingInteger(stored.value_or(""));
    // Negative and out-of-range values fall back to 0. The bounds test casts to unsigned only
    // after the sign check: a value read as 13 against 12 grade names gives 0, and 3 gives 3.
    return index >= 0 && static_cast<unsigned long long>(index) < count ? static_cast<std::size_t>(index) : 0;
}

WorkingCopies WorkingCopies::read(const core::UserSettings& settings) {
    WorkingCopies copies;
    copies.babyName = settings.string("babyName").value_or("");
    copies.phone = settings.string("phone").value_or("");
    copies.phoneShort = settings.string("phoneShort").value_or("");
    copies.sex = settings.string("sex").value_or("");
    copies.sexx = settings.string("sexx").value_or("");
    copies.birthday = settings.string("birthday").value_or("");
    copies.grade = settings.integer("grade");
    copies.grades = settings.integer("grades");
    return copies;
}

void setGender(core::UserSettings& settings, const std::string& shown, const std::string& boyName) {
    // Any other text, an empty one too, counts as girl: sex "2", sexx "0".
    const bool boy = shown == boyName;
    settings.set("sex", boy ? "1" : "2");
    settings.set("sexx", boy ? "1" : "0");
}

void setGrade(core::UserSettings& settings, const std::string& shown,
              const std::vector<std::string>& gradeNames) {
    // The loop does not stop at a match, so with duplicate names the last one wins. The third name
    // stores grade 2 and grades 3.
    for (std::size_t i = 0; i < gradeNames.size(); ++i) {
        if (gradeNames[i] == shown) {
            settings.set("grade", static_cast<long long>(i));
            settings.set("grades", static_cast<long long>(i + 1));
        }
    }
}

bool isUnchanged(const WorkingCopies& copies, const DeviceModel& watch, bool picturePending) {
    // The grade is compared as its decimal text, so a record Grade of "02" against grade 2 counts
    // as changed.
    return !picturePending && copies.babyName == watch.BabyName.value_or("") &&
           copies.phone == watch.PhoneNumber.value_or("") &&
           copies.phoneShort == watch.PhoneCornet.value_or("") && copies.sexx == watch.Gender.value_or("") &&
           copies.birthday == watch.Birthday.value_or("") &&
           std::to_string(copies.grade) == watch.Grade.value_or("");
}

ServiceRequest request(const NamedWatch& watch, const Save& save) {
    const WorkingCopies& copies = save.copies;
    // K4 watches get only the name, picture and two numbers. Others also get sex, birthday and the
    // 1-based grade.
    if (save.k4)
        return ServiceActions::updateDeviceProfile(
            watch, {copies.babyName, save.photoPng, copies.phone, copies.phoneShort});
    return ServiceActions::updateDeviceProfileDetails(watch, {copies.babyName, save.photoPng, copies.phone,
                                                              copies.phoneShort, copies.sex, copies.birthday,
                                                              std::to_string(copies.grades)});
}

bool store(DataManager& manager, const Save& save, const std::optional<std::string>& photo) {
    const WorkingCopies& copies = save.copies;
    std::vector<std::pair<const char*, std::string>> columns{
        {"BabyName", copies.babyName}, {"PhoneNumber", copies.phone}, {"PhoneCornet", copies.phoneShort}};
    // The local row keeps the stored forms, sexx and the 0-based grade, not the sent ones.
    if (!save.k4) {
        columns.insert(columns.end(), {{"Gender", copies.sexx},
                                       {"Birthday", copies.birthday},
                                       {"Grade", std::to_string(copies.grade)}});
    }
    // With no path in the reply, the Photo column is left as it was.
    if (photo)
        columns.emplace_back("Photo", *photo);
    bool stored = true;
    const bool committed = manager.inTransaction([&] {
        for (const auto& [column, value] : columns)
            stored =
                manager.updataSQLAndTypeAndValueAndDevice(kTable, column, value, save.deviceId) && stored;
    });
    // A save counts only when the transaction commits and every column write succeeded.
    return committed && stored;
}

std::optional<UploadPicture> uploadPicture(const gfx::ImagePtr& cropped) {
    UploadPicture upload;
    upload.image = ImageUtility::imageByScalingToMaxSize(cropped);
    // Checked after scaling: each side must be at most 1024 and the PNG at most 4 MiB.
    if (!upload.image || upload.image->pixelWidth() > static_cast<int>(kMaxPictureSide) ||
        upload.image->pixelHeight() > static_cast<int>(kMaxPictureSide))
        return std::nullopt;
    upload.png = upload.image->pngData();
    if (upload.png.empty() || upload.png.size() > kMaxPictureBytes)
        return std::nullopt;
    return upload;
}

} // namespace ChildProfile
