/*
 * Checks that the photo-location screen, filled from one photo record and pushed onto a navigation
 * stack, shows the record's address, source and time in its labels and exactly one pin at the
 * record's coordinates. The fixture's open() sets every field before the push and then settles the
 * harness, so each table row gets a freshly laid-out screen. After the checks the test calls
 * setviewinfo and expects the stack to be back at its root.
 */
#include "location/PhotoLocationViewController.h"
#include "location/WatchAnnotationView.h"
#include "platform/ui/render/testing/CheckedPicture.h"
#include "platform/core/Localization.h"
#include "platform/map/MapView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Harness.h"
#include "widgets/testing/DesignExemptions.h"

#include <gtest/gtest.h>

namespace {

// Every field is the text the screen is given, so lat and lng may be empty or not numeric.
struct PhotoRecord {
    std::string address, lat, lng, time, source;
};

class PhotoLocationViewControllerTest : public ::testing::Test {
protected:
    // The remote photos' part: the screen filled from the photo's record and pushed.
    std::shared_ptr<PhotoLocationViewController> open(const PhotoRecord& photo) {
        // A new screen is made on each call, always for the same watch argument.
        auto screen =
            std::make_shared<PhotoLocationViewController>(WatchArgument::withBindNumber("860000000000001"));
        screen->setTitle(core::localized("location"));
        screen->setAddress(photo.address);
        screen->setLat(photo.lat);
        screen->setLng(photo.lng);
        screen->setTime(photo.time);
        screen->setSource(photo.source);
        screen->setImage("/Photo/1.jpg");
        // The harness settles after the push, so the labels and the map's annotations exist before
        // a row asserts on them.
        navigation_->pushViewController(screen, true);
        harness_.settle();
        return screen;
    }

    // Declared before navigation_ so that the harness is constructed before navigation_'s
    // initializer uses it.
    ui::testing::Harness harness_;
    std::shared_ptr<ui::NavigationController> navigation_ =
        harness_.showInNavigation(std::make_shared<ui::ViewController>());
};

TEST_F(PhotoLocationViewControllerTest, ThePhotosPinAddressSourceAndTime) {
    struct Row {
        PhotoRecord photo;
        double lat, lng;
    };
    for (const Row& row : {
             // In the third row lat is empty and lng is "x", and the row expects the pin at 0, 0.
             Row{{"Shennan Avenue 12", "22.5431", "114.0579", "2026/12/15 09:12:00", "Watch"},
                 22.5431,
                 114.0579},
             Row{{"", "0", "0", "2026/12/15 09:12:00", "Watch"}, 0, 0},
             Row{{"Somewhere", "", "x", "", ""}, 0, 0},
         }) {
        SCOPED_TRACE(row.photo.address + "/" + row.photo.lat);
        auto screen = open(row.photo);
        EXPECT_EQ(screen->addressLabel()->text(), row.photo.address);
        EXPECT_EQ(screen->sourceLabel()->text(), core::localized("source") + ": " + row.photo.source);
        EXPECT_EQ(screen->timeLabel()->text(), core::localized("time") + ": " + row.photo.time);
        const auto annotations = screen->mapView()->annotations();
        // The second and third rows have an empty address or a zero position, yet they still
        // expect one pin.
        ASSERT_EQ(annotations.size(), 1u) << "the pin is shown, also without an address";
        EXPECT_EQ(annotations[0]->coordinate().latitude, row.lat);
        EXPECT_EQ(annotations[0]->coordinate().longitude, row.lng);
        EXPECT_NEAR(screen->mapView()->region().center.latitude, row.lat, 1e-9);
        const auto pin = screen->mapView()->viewForAnnotation(annotations[0]);
        ASSERT_NE(std::dynamic_pointer_cast<WatchAnnotationView>(pin), nullptr);
        // The identifier is compared as a literal.
        EXPECT_EQ(pin->reuseIdentifier(), "4rrrn");
        // Only the first row has both an address and a non-zero latitude, so only that row keeps a
        // picture.
        if (!row.photo.address.empty() && row.lat != 0) {
            ui::render::testing::keepTestPicture(*harness_.window(), "photo_location", designExemptions());
        }
        // With the root plus this screen the stack holds two entries, so a size of 1 means
        // setviewinfo popped the screen.
        screen->setviewinfo();
        harness_.settle();
        EXPECT_EQ(navigation_->viewControllers().size(), 1u);
    }
}

} // namespace
