/*
 * Shows two grouped sections, calls and messages, each holding one sound switch backed by a shared
 * working-copy setting. viewDidLoad seeds those copies from the watch's stored settings. The table
 * builds each switch from them, and ONOFF writes each change straight back. The Save button and
 * setviewinfo only pop the screen, since the copies are already current.
 */
#include "settings/SoundAndVibrationViewController.h"

#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "screenkit/WatchCapabilities.h"
#include "settings/WatchSetTableViewCell.h"
#include "settings/WatchSetWorkingCopies.h"
#include "widgets/ScreenNavigationBar.h"

namespace {
constexpr const char* kIdentifier = "watchSet";
}

void SoundAndVibrationViewController::viewDidLoad() {
    ScreenNavigationBar::apply(*this);
    view()->setBackgroundColor(ui::Color::fromRGB255(239, 239, 244));
    tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::Grouped);
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    const auto self = std::static_pointer_cast<SoundAndVibrationViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setTableHeaderView(nullptr);
    tableView_->setTableFooterView(nullptr);
    tableView_->registerCellClass<WatchSetTableViewCell>(kIdentifier);
    setAutomaticallyAdjustsScrollViewInsets(false);
    view()->addSubview(tableView_);

    core::UserSettings& defaults = core::UserSettings::shared();
    watch_.follow(*this);
    // Seeding runs on every load, so the working copies always start from the stored settings and
    // never from an earlier, unsaved visit.
    WatchSetWorkingCopies::seedSound(defaults, watch_.settings().value_or(DeviceSetModel{}));
    ScreenNavigationBar::setRightButton(*this, core::localized("save"), [weak = weak_from_this()] {
        if (const auto screen = std::static_pointer_cast<SoundAndVibrationViewController>(weak.lock()))
            screen->saveButn();
    });
}

void SoundAndVibrationViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    ScreenNavigationBar::tint(*this);
}

void SoundAndVibrationViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
}

// Section 0 is calls, and any other section gets the message title.
std::optional<std::string> SoundAndVibrationViewController::titleForHeaderInSection(ui::TableView&,
                                                                                    int section) {
    const bool k4 = WatchCapabilities::isK4Watch();
    if (section == 0)
        return core::localized(k4 ? "watch_call_k4" : "watch_call");
    return core::localized(k4 ? "watch_msg_k4" : "watch_msg");
}

std::optional<double> SoundAndVibrationViewController::heightForHeaderInSection(ui::TableView&, int section) {
    return section == 0 ? 28.0 : 22.0;
}

std::shared_ptr<ui::TableViewCell>
SoundAndVibrationViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Reused cells are taken from the table first. A new cell is built only when the table has
    // none to hand back.
    auto cell =
        std::dynamic_pointer_cast<WatchSetTableViewCell>(table.dequeueReusableCell(kIdentifier, indexPath));
    if (!cell)
        cell = std::make_shared<WatchSetTableViewCell>(ui::TableViewCellStyle::Default, kIdentifier);
    cell->titleLabel()->setText(core::localized("sound"));
    const bool calls = indexPath.section == 0;
    const std::string shown =
        core::UserSettings::shared().string(calls ? "watchCallSound" : "watchInmatSound").value_or("");
    ui::Switch& toggle = *cell->OnOff();
    // Removing the old actions keeps a reused switch from also firing the handler of the row it
    // showed before.
    toggle.removeActions();
    toggle.setTag(calls ? kCallSoundTag : kMessageSoundTag);
    // The switch is on only when the stored text is exactly "1". A missing or empty value shows as
    // off.
    toggle.setOn(shown == "1");
    toggle.addAction(ui::ControlEventValueChanged, [weak = weak_from_this()](ui::Control& sender) {
        if (const auto self = std::static_pointer_cast<SoundAndVibrationViewController>(weak.lock()))
            self->ONOFF(static_cast<ui::Switch&>(sender));
    });
    return cell;
}

void SoundAndVibrationViewController::ONOFF(ui::Switch& sender) {
    // A switch whose tag is neither of the two constants changes nothing.
    const char* key = sender.tag() == kCallSoundTag      ? "watchCallSound"
                      : sender.tag() == kMessageSoundTag ? "watchInmatSound"
                                                         : nullptr;
    if (key)
        core::UserSettings::shared().set(key, sender.isOn() ? "1" : "0");
}

// Saving only closes the screen, because each toggle has already written its working copy.
void SoundAndVibrationViewController::saveButn() {
    setviewinfo();
}

void SoundAndVibrationViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}
