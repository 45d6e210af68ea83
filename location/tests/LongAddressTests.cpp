#include "account/BabyListViewController.h"
#include "location/HomeViewController.h"
#include "location/LocationViewController.h"
#include "location/PhotoLocationViewController.h"
#include "location/SchoolGuardianViewController.h"
#include "location/SchoolListViewController.h"
#include "location/ScoolMapViewController.h"
#include "location/XiaoquSetViewController.h"
#include "location/tests/GuardScreenTest.h"
#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/TextFit.h"
#include "platform/ui/render/TextLayout.h"
#include "shell/tests/TestCaseName.h"
#include "simulator/Gazetteer.h"
#include "store/DataManager.h"
#include "widgets/LongTextLabel.h"

#include <functional>

// Every label that shows a place's address, which comes from outside and can be long, wraps and
// shrinks it into the room its screen gives it (LongTextLabel). The screens were found with
//   grep -rn -i "address" --include=*.cpp shell account location messages settings | grep -i "settext\|label"
// and, for the child's profile, whose rows take the stored SchoolAddress and HomeAddress through a
// value, with grep -rn "SchoolAddress\|HomeAddress" --include=*.cpp account location.
namespace {

constexpr const char* kBindNumber = "860000000000001";

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}
// A school's address as the map's search or the service may give it, longer than the demo's.
constexpr const char* kLongAddress = "广东省深圳市南山区粤海街道科技园南区高新南一道,深圳湾科技生态园";

// The longest address of the simulated service (the demo watch's street), as the screens run it together.
std::string serviceAddress() {
    const auto* place = simulator::Gazetteer::demo().nearest(22.5431, 114.0579);
    return place->province + place->city + place->district + place->road + "," + place->nearby[0] + "," +
           place->nearby[1];
}

class LongAddressTest;

struct AddressCase {
    const char* name;
    // Where the address comes from: the store or the opener (long), or the simulated service.
    bool fromService;
    std::function<void(LongAddressTest&)> open;
};

void PrintTo(const AddressCase& row, std::ostream* out) {
    *out << row.name;
}

// What a case may do to open its screen, with the demo account signed in on the root container.
class LongAddressTest : public GuardScreenTest, public ::testing::WithParamInterface<AddressCase> {
public:
    void SetUp() override {
        GuardScreenTest::SetUp();
        ui::render::TextLayout::installAsFontMeasurer();
    }
    ui::testing::Harness& person() { return harness; }
    void storeAddress(const char* column, const std::string& address) {
        DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle("favourite_info", column, address,
                                                                       std::string(kBindNumber));
    }
    void push(const std::shared_ptr<ui::ViewController>& screen) {
        navigation->pushViewController(screen, false);
        harness.settle();
    }

protected:
    // The labels on the screen whose text holds the address, once there is one.
    std::vector<ui::Label*> labelsShowing(const std::string& address) {
        std::vector<ui::Label*> found;
        waitFor([&] {
            harness.runPending();
            found.clear();
            for (ui::Label* label : harness.findAll<ui::Label>(harness.window().get())) {
                if (label->text().find(address) != std::string::npos)
                    found.push_back(label);
            }
            return !found.empty();
        });
        return found;
    }
};

void openSchoolGuardian(LongAddressTest& test, const char* notification) {
    test.storeAddress("SchoolAddress", kLongAddress);
    core::NotificationCenter::shared().post(notification);
}

template <typename Screen>
std::function<void(LongAddressTest&)> pushed(const char* column, const char* title) {
    return [column, title](LongAddressTest& test) {
        test.storeAddress(column, kLongAddress);
        defaults().set(std::string(column) == "HomeAddress" ? "homeMapType" : "schoolMapType", "0");
        auto screen = std::make_shared<Screen>(WatchArgument::withBindNumber(kBindNumber));
        screen->setTitle(core::localized(title));
        test.push(screen);
    };
}

const AddressCase kCases[] = {
    {"SchoolGuardianSchool", false, [](LongAddressTest& test) { openSchoolGuardian(test, "showSchool"); }},
    {"SchoolGuardianRoadStay", true,
     [](LongAddressTest& test) {
         openSchoolGuardian(test, "showSchool");
         test.person().settle();
         const auto guardian =
             std::dynamic_pointer_cast<SchoolGuardianViewController>(test.person().visibleViewController());
         ASSERT_NE(guardian, nullptr);
         guardian->tableView()->scrollToRowAtIndexPath({0, 2});
     }},
    {"ChildProfileSchool", false,
     [](LongAddressTest& test) {
         test.storeAddress("SchoolAddress", kLongAddress);
         core::NotificationCenter::shared().post("showBabyList");
     }},
    {"ChildProfileHome", false,
     [](LongAddressTest& test) {
         test.storeAddress("HomeAddress", kLongAddress);
         core::NotificationCenter::shared().post("showBabyList");
     }},
    {"ClassSchedule", false, pushed<SchoolListViewController>("SchoolAddress", "schoolinfo")},
    {"HomeArea", false, pushed<XiaoquSetViewController>("HomeAddress", "homeinfo")},
    {"SchoolPicker", false, pushed<ScoolMapViewController>("SchoolAddress", "set_school_location")},
    {"HomePicker", false, pushed<HomeViewController>("HomeAddress", "set_home_location")},
    {"PhotoPlace", false,
     [](LongAddressTest& test) {
         auto screen =
             std::make_shared<PhotoLocationViewController>(WatchArgument::withBindNumber(kBindNumber));
         screen->setTitle(core::localized("location"));
         screen->setAddress(kLongAddress);
         screen->setLat("22.5431");
         screen->setLng("114.0579");
         screen->setTime("2026-12-16 08:00:00");
         screen->setSource("watch");
         test.push(screen);
     }},
    {"PhotoAlbum", false,
     [](LongAddressTest&) {
         PhotoModel photo;
         photo.DevicePhotoId = "900";
         photo.DeviceID = "2001";
         photo.Source = "watch";
         photo.Latitude = "22.5431";
         photo.Longitude = "114.0579";
         photo.Path = "/Photo/900.jpg";
         photo.CreateTime = "2099-12-16 08:00:00";
         photo.Address = kLongAddress;
         DataManager::shareInstance().addPhotoPhotoId(photo);
         core::NotificationCenter::shared().post("showPhotoView");
     }},
    {"AlarmLocation", true,
     [](LongAddressTest& test) {
         defaults().set("MapLat", "22.5431");
         defaults().set("MapLng", "114.0579");
         defaults().set("MapTime", "2026-12-16 08:00");
         auto screen = std::make_shared<LocationViewController>(WatchArgument::withBindNumber(kBindNumber));
         screen->setTitle(core::localized("positioning"));
         test.push(screen);
     }},
    {"HomeScreen", true, [](LongAddressTest&) {}},
};

TEST_P(LongAddressTest, TheWholeAddressShowsInItsRoom) {
    const AddressCase& row = GetParam();
    const std::string address = row.fromService ? serviceAddress() : kLongAddress;
    row.open(*this);
    harness.settle();
    const auto shown = labelsShowing(address);
    ASSERT_FALSE(shown.empty()) << "no label shows " << address;
    const auto cut = ui::render::cutTexts(*harness.window());
    for (const ui::Label* label : shown) {
        EXPECT_NE(dynamic_cast<const LongTextLabel*>(label), nullptr) << label->text();
        EXPECT_GE(label->font().pointSize, LongTextLabel::kSmallestFontSize) << label->text();
        for (const ui::render::CutText& text : cut)
            EXPECT_NE(text.view, label)
                << text.text << " needs " << text.needed.width << " x " << text.needed.height << " in "
                << text.room.width << " x " << text.room.height;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryAddressLabel, LongAddressTest, ::testing::ValuesIn(kCases),
                         shell::testing::caseName<AddressCase>);

} // namespace
