/*
 * Extends the class-time editor, built with the options below, with two more parts placed under
 * the editor's own content: the school address and a button that opens the school place picker.
 * The address text is read again from the device record each time the screen appears, so it shows
 * the record as it stands when the user comes back from the picker.
 */
#include "location/SchoolListViewController.h"

#include "location/ScoolMapViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "widgets/LongTextLabel.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kRowHeight = 40;

} // namespace

ClassTimeEditorOptions SchoolListViewController::scheduleOptions() {
    ClassTimeEditorOptions options;
    options.firstDayTag = 11;
    options.noonBounds = false;
    options.disablesSaveWhileSending = true;
    options.writesPop = true;
    options.reloadsRecordsAtSave = true;
    return options;
}

void SchoolListViewController::viewDidLoad() {
    ClassTimeEditorViewController::viewDidLoad();
    const double width = view()->bounds().width();
    // The base viewDidLoad runs first, so contentBottom already covers the editor's rows when the
    // new parts are placed 10 points below them.
    const double top = contentBottom() + 10;
    addressLabel_ = std::make_shared<LongTextLabel>(ui::Font::systemFont(15),
                                                    ui::Rect{15, top, width - 30, 2 * kRowHeight});
    view()->addSubview(addressLabel_);

    // The button sits 5 points under the address label, which is two rows (80 points) tall.
    addressButton_ =
        std::make_shared<ui::Button>(ui::Rect{15, top + 2 * kRowHeight + 5, width - 30, kRowHeight});
    addressButton_->setTitle(core::localized("set_school_location"));
    addressButton_->setBackgroundColor(ScreenNavigationBar::actionColor());
    addressButton_->setTitleColor(ui::Color::white());
    addressButton_->layer().setCornerRadius(5);
    addressButton_->addTarget(std::static_pointer_cast<SchoolListViewController>(shared_from_this()),
                              &SchoolListViewController::schoolMap, ui::ControlEventTouchUpInside);
    view()->addSubview(addressButton_);
}

void SchoolListViewController::viewWillAppear(bool animated) {
    // The bar is shown again, animated, before the base class prepares the screen.
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ClassTimeEditorViewController::viewWillAppear(animated);
    // When there is no school address, the label shows only the prefix and the colon.
    addressLabel_->setText(core::localized("adress") + ": " + deviceModel().SchoolAddress.value_or(""));
}

void SchoolListViewController::schoolMap() {
    // The setting is written whether or not a navigation controller is there, but the picker is
    // pushed only when there is one.
    core::UserSettings::shared().set("schoolMapType", "0");
    auto picker = std::make_shared<ScoolMapViewController>(watch().argument());
    picker->setTitle(core::localized("set_school_location"));
    if (const auto navigation = navigationController())
        navigation->pushViewController(picker, true);
}
