/*
 * Edits the child's profile for one watch as a grouped table with a save button. readWatch loads
 * the stored record and the account's relation to the child. Each time a row is configured, it
 * shows the record's value and seeds a working copy in the user settings (babyName, phone,
 * phoneShort, gender, birthday, grade). The prompts, the gender, grade and birthday sheets, and
 * the picture picker and cropper then overwrite those copies. saveBuuton reads the copies back and
 * sends them, with any pending picture, only when something differs from the record. On the
 * update's success, saved asks for the details again, writes the profile to the local store,
 * announces the new picture and closes the screen.
 */
#include "account/BabyListViewController.h"

#include "account/BabyHeartTableViewCell.h"
#include "account/BabyLineTableViewCell.h"
#include "location/SchoolListViewController.h"
#include "location/XiaoquSetViewController.h"
#include "platform/core/Dates.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/media/PickAndCrop.h"
#include "platform/net/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/images/RemoteImage.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/AccountForm.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/IFile.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "settings/BookNumberInput.h"
#include "store/DataManager.h"
#include "widgets/PickerSheetView.h"
#include "widgets/ScreenNavigationBar.h"
#include "widgets/TextLengthLimit.h"

namespace {

// The screen turns off automatic scroll insets, so the table is placed this far below the top by
// hand.
constexpr double kTopInset = 64;
constexpr double kSaveButtonHeight = 40;
constexpr double kToastOffset = 50;
constexpr double kPictureRowHeight = 90;
constexpr double kRowHeight = 40;
constexpr double kSheetTitleFontSize = 16;
constexpr double kRefusalSeconds = 4;
constexpr const char* kDateFormat = "yyyy/MM/dd";

// Sections of the full form; the K4 form has the first two.
constexpr int kPictureSection = 0;
constexpr int kNumbersSection = 1;
constexpr int kPersonalSection = 2;
constexpr int kPlacesSection = 3;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

std::vector<std::string> localizedAll(const std::vector<std::string>& keys) {
    std::vector<std::string> texts;
    for (const std::string& key : keys)
        texts.push_back(core::localized(key));
    return texts;
}

// Joins the picker's chosen titles with " - ", and a missing title counts as empty: {"a"} gives
// "a", and {"a", nullopt} gives "a - ".
std::string joined(const std::vector<std::optional<std::string>>& titles) {
    std::vector<std::string> parts;
    for (const auto& title : titles)
        parts.push_back(title.value_or(""));
    return core::join(parts, " - ");
}

// Empty texts show nothing, so a reply without a message adds no second toast.
void toast(const std::string& text, double seconds) {
    if (!text.empty())
        ui::kit::Toast::show(text, seconds, kToastOffset);
}

} // namespace

BabyListViewController::BabyListViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {}

// Removes whatever the notification centre still holds for this screen, as each prompt also does
// before it opens and once it is answered.
BabyListViewController::~BabyListViewController() {
    core::NotificationCenter::shared().removeObserver(this);
}

// The service's replies reach this screen through this cast; it yields null if the screen does not
// derive from WebServiceProtocol.
std::shared_ptr<WebServiceProtocol> BabyListViewController::asDelegate() {
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

void BabyListViewController::viewDidLoad() {
    defaults().set("showRight", "0");
    defaults().set("showLeft", "1");
    view()->setBackgroundColor(gfx::Color::fromRGB255(240, 240, 240));
    // The bar's action holds the screen weakly, so it does nothing once the screen is gone;
    // otherwise it pops the screen.
    ScreenNavigationBar::apply(*this, [weak = weak_from_this()] {
        if (const auto self = std::static_pointer_cast<BabyListViewController>(weak.lock()))
            self->setviewinfo();
    });
    setAutomaticallyAdjustsScrollViewInsets(false);

    const auto self = std::static_pointer_cast<BabyListViewController>(shared_from_this());
    const ui::Rect bounds = view()->bounds();
    // The save button sits 12 points above the bottom and the table ends 8 points above the
    // button: on a 568-high view, saveTop is 568 - 40 - 12 = 516 and the table is 516 - 8 - 64 =
    // 444 high.
    const double saveTop = bounds.height() - kSaveButtonHeight - 12;
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect(0, kTopInset, bounds.width(), saveTop - 8 - kTopInset), ui::TableViewStyle::Grouped);
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tableView_->setTableHeaderView(nullptr);
    tableView_->setTableFooterView(nullptr);
    tableView_->registerCellClass<BabyHeartTableViewCell>(BabyHeartTableViewCell::kReuseIdentifier);
    tableView_->registerCellClass<BabyLineTableViewCell>(BabyLineTableViewCell::kReuseIdentifier);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);

    saveBtn_ = AccountForm::actionButton({30, saveTop, bounds.width() - 60, kSaveButtonHeight},
                                         core::localized("save"));
    saveBtn_->setAutoresizingMask(ui::FlexibleTopMargin | ui::FlexibleWidth);
    saveBtn_->addTarget(self, &BabyListViewController::saveBuuton, ui::ControlEventTouchUpInside);
    view()->addSubview(saveBtn_);

    // Localised once here; the gender and grade rows index into these lists by the stored value.
    genderNames_ = localizedAll(ChildProfile::genderKeys());
    gradeNames_ = localizedAll(ChildProfile::gradeKeys());
    watch_.follow(*this);
}

void BabyListViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
    readWatch();
    // btn sets "pop" to 1 before the camera or album opens. While it stays 1 the table is not
    // reloaded here, because a reload reseeds every working copy from the record and would drop
    // edits not yet saved.
    if (defaults().integer("pop") == 0)
        tableView_->reloadData();
}

void BabyListViewController::touchesBegan(const ui::Touches&) {
    view()->endEditing(true);
}

void BabyListViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
    closing_.screenDidAppear(*this);
}

void BabyListViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

// With no stored watch the record is default-constructed, so rows show empty values and saveBuuton
// returns early.
void BabyListViewController::readWatch() {
    const auto stored = watch_.record();
    hasWatch_ = stored.has_value();
    record_ = stored.value_or(DeviceModel{});
    k4_ = ChildProfile::isK4Form(record_, defaults().integer("deviceModelType"));

    relationship_.reset();
    // Contacts are matched on the leading integer of their ObjectId against the user's id. When
    // several match, the last one's relation wins; when none match, the relation row shows only
    // its prefix text.
    const long long userId = core::leadingInteger(defaults().string("UserId").value_or(""));
    for (const ContactModel& contact : watch_.contacts()) {
        if (core::leadingInteger(contact.ObjectId.value_or("")) == userId)
            relationship_ = contact.Relationship;
    }
}

// Hex text of the PNG picked but not yet saved; empty when no picture is pending.
std::string BabyListViewController::imgHex() const {
    return pendingPicture_ ? core::hexText(pendingPicture_->png) : std::string();
}

// The table.

int BabyListViewController::numberOfSections(ui::TableView&) {
    // The K4 form ends after the numbers section.
    return k4_ ? 2 : 4;
}

int BabyListViewController::numberOfRowsInSection(ui::TableView&, int section) {
    switch (section) {
    case kPictureSection:
        return 1;
    case kNumbersSection:
    case kPlacesSection:
        return 2;
    case kPersonalSection:
        return 3;
    default:
        return 0;
    }
}

std::optional<double> BabyListViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                      const ui::IndexPath& indexPath) {
    return indexPath.section == kPictureSection ? kPictureRowHeight : kRowHeight;
}

// A negative height asks for the table's own.
std::optional<double> BabyListViewController::heightForHeaderInSection(ui::TableView&, int section) {
    // The picture section asks for the table's own header, the numbers section's header is almost
    // flat at 0.1, and the later sections get a 5-point gap.
    switch (section) {
    case kPictureSection:
        return -5.0;
    case kNumbersSection:
        return 0.1;
    default:
        return 5.0;
    }
}

std::optional<double> BabyListViewController::heightForFooterInSection(ui::TableView&, int) {
    return 0.0;
}

// The picture section has no titles. A row or section outside these lists makes at() throw, so
// only rows the table shows may be asked for. The K4 form's watch-number row uses its own key.
std::string BabyListViewController::rowTitle(const ui::IndexPath& indexPath) const {
    static const std::vector<std::vector<std::string>> kTitles{
        {}, {"watch_no", "cornet_family"}, {"gender", "birthday", "grade"}, {"schoolinfo", "homeinfo"}};
    if (indexPath.section == kNumbersSection && indexPath.row == 0 && k4_)
        return core::localized("watch_no_k4");
    const auto& section = kTitles.at(static_cast<std::size_t>(indexPath.section));
    return core::localized(section.at(static_cast<std::size_t>(indexPath.row)));
}

std::shared_ptr<ui::TableViewCell>
BabyListViewController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (indexPath.section == kPictureSection) {
        auto cell = std::dynamic_pointer_cast<BabyHeartTableViewCell>(
            tableView.dequeueReusableCell(BabyHeartTableViewCell::kReuseIdentifier, indexPath));
        configureHeart(*cell);
        return cell;
    }
    // Every section but the picture section uses the line cell.
    auto cell = tableView.dequeueReusableCell(BabyLineTableViewCell::kReuseIdentifier, indexPath);
    configureLine(*cell, indexPath);
    return cell;
}

// Each configuration seeds the row's working copy from the store, so a reload discards unsaved edits.
void BabyListViewController::configureHeart(BabyHeartTableViewCell& cell) {
    cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto& head = cell.headView();
    // A corner radius of half the side turns the 60-point picture into a circle.
    head->layer().setCornerRadius(BabyHeartTableViewCell::kHeadSide / 2);
    head->layer().setMasksToBounds(true);
    head->layer().setBorderWidth(1.0);
    head->layer().setBorderColor(ScreenNavigationBar::tintColor());
    const std::string photo = record_.Photo.value_or("");
    // A picture picked but not yet saved wins over the stored one. A load in flight is cancelled
    // first, so a late download cannot replace the image set here.
    if (pendingPicture_) {
        ui::cancelImageLoad(*head);
        head->setImage(pendingPicture_->image); // the picture the save will send
    } else if (photo.empty()) {
        ui::cancelImageLoad(*head);
        head->setImage(gfx::Image::named("user_head_normal"));
    } else {
        ui::setImageWithUrl(head, IFile::imageUrl(photo), gfx::Image::named("user_head_normal"));
    }

    const std::string stored = record_.BabyName.value_or("");
    // An empty stored name shows the localised default, and that default also becomes the babyName
    // working copy.
    const std::string name = stored.empty() ? core::localized("baby") : stored;
    defaults().set("babyName", name);
    cell.nameLabel()->setText(name);
    cell.nameLabel()->setUnderlined(true);
    cell.changeHeadLabel()->setText(core::localized("edit_head"));
    cell.betweenLabel()->setText(core::localized("relationship_of_baby") + relationship_.value_or(""));

    const auto& button = cell.headButton();
    // Cells are reused, so old actions are cleared before btn is added; the button then keeps just
    // this target.
    button->removeActions();
    button->addTarget(std::static_pointer_cast<BabyListViewController>(shared_from_this()),
                      &BabyListViewController::btn, ui::ControlEventTouchUpInside);
    // Held weakly so that showPicture can find the visible picture cell once the cropper closes.
    indexBtn_ = button;
}

void BabyListViewController::configureLine(ui::TableViewCell& base, const ui::IndexPath& indexPath) {
    auto& cell = static_cast<BabyLineTableViewCell&>(base);
    cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell.title()->setText(rowTitle(indexPath));
    std::string value;
    if (indexPath.section == kNumbersSection) {
        value = indexPath.row == 0 ? record_.PhoneNumber.value_or("") : record_.PhoneCornet.value_or("");
        // Seeds the phone and phoneShort working copies that saveBuuton reads back.
        defaults().set(indexPath.row == 0 ? "phone" : "phoneShort", value);
    } else if (indexPath.section == kPersonalSection) {
        if (indexPath.row == 0) {
            // storedIndex picks a name from the stored gender and the list's size; setGender then
            // writes the working copy from the shown name.
            value = genderNames_[ChildProfile::storedIndex(record_.Gender, genderNames_.size())];
            ChildProfile::setGender(defaults(), value, core::localized("boy"));
        } else if (indexPath.row == 1) {
            value = record_.Birthday.value_or("");
            defaults().set("birthday", value);
        } else {
            value = gradeNames_[ChildProfile::storedIndex(record_.Grade, gradeNames_.size())];
            ChildProfile::setGrade(defaults(), value, gradeNames_);
        }
    } else if (indexPath.section == kPlacesSection) {
        // The addresses seed no working copy here; they are edited on their own screens.
        value = indexPath.row == 0 ? record_.SchoolAddress.value_or("") : record_.HomeAddress.value_or("");
    }
    cell.listLabel()->setText(value);
}

void BabyListViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    switch (indexPath.section) {
    case kPictureSection:
        // A tap on the picture row outside the head button opens the name prompt; the button
        // itself changes the picture.
        showPrompt(Prompt::Name);
        return;
    case kNumbersSection:
        showPrompt(indexPath.row == 0 ? Prompt::PhoneNumber : Prompt::ShortNumber);
        return;
    case kPersonalSection:
        if (indexPath.row == 0)
            showRowSheet("gender", kGenderSheetTag, {core::localized("boy"), core::localized("girl")});
        else if (indexPath.row == 1)
            showBirthdaySheet();
        else
            showRowSheet("grade", kGradeSheetTag, gradeNames_);
        return;
    case kPlacesSection: {
        const auto navigation = navigationController();
        if (!navigation)
            return;
        // Both place screens get this screen's watch argument; readWatch runs again in
        // viewWillAppear when the user comes back.
        std::shared_ptr<ui::ViewController> place;
        const WatchArgument& watch = watch_.argument();
        if (indexPath.row == 0)
            place = std::make_shared<SchoolListViewController>(watch);
        else
            place = std::make_shared<XiaoquSetViewController>(watch);
        place->setTitle(core::localized(indexPath.row == 0 ? "schoolinfo" : "homeinfo"));
        navigation->pushViewController(place, true);
        return;
    }
    default:
        return;
    }
}

void BabyListViewController::setRowValue(const ui::IndexPath& indexPath, const std::string& text) {
    // Only a visible cell is updated. A row scrolled off and back in is configured again from the
    // record, and that also resets its working copy.
    if (const auto cell =
            std::dynamic_pointer_cast<BabyLineTableViewCell>(tableView_->cellForRowAtIndexPath(indexPath)))
        cell->listLabel()->setText(text);
}

// The text prompts.

void BabyListViewController::showPrompt(Prompt prompt) {
    // DeviceType "2" chooses the K4 wording; this reads the record, not k4_.
    const bool typeTwo = record_.DeviceType.value_or("") == "2";
    std::string title;
    std::string message;
    std::string preset;
    switch (prompt) {
    case Prompt::Name:
        title = "baby_nick";
        message = "input_baby_nick";
        preset = record_.BabyName.value_or("");
        break;
    case Prompt::PhoneNumber:
        title = typeTwo ? "watch_no_k4" : "watch_no";
        message = typeTwo ? "input_watch_no_k4" : "input_watch_no";
        preset = record_.PhoneNumber.value_or("");
        break;
    case Prompt::ShortNumber:
        title = "cornet_family";
        message = typeTwo ? "input_cornet_k4" : "input_cornet";
        preset = record_.PhoneCornet.value_or("");
        break;
    }
    // Drops the previous prompt's text-change observer, so only the current name field is limited.
    core::NotificationCenter::shared().removeObserver(this);
    alertViews_ = std::make_shared<ui::AlertView>(
        core::localized(title), core::localized(message),
        std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()), core::localized("cancel"),
        std::vector<std::string>{core::localized("OK")});
    alertViews_->setAlertViewStyle(ui::AlertViewStyle::PlainTextInput);
    // Records which question is open; the click handler ignores clicks while this is empty.
    prompt_ = prompt;
    if (const auto field = alertViews_->textFieldAtIndex(0)) {
        field->setText(preset);
        field->setKeyboardType(prompt == Prompt::Name ? ui::KeyboardType::Default
                                                      : ui::KeyboardType::NumberPad);
        // Only the name is limited as it is typed; the numbers are checked when OK is tapped.
        if (prompt == Prompt::Name) {
            TextLengthLimit::observeTextChanges(
                weak_from_this(), field, [weak = weak_from_this()](ui::TextField& shown) {
                    if (const auto self = std::static_pointer_cast<BabyListViewController>(weak.lock()))
                        self->textFiledEditChanged(shown);
                });
        }
    }
    alertViews_->show();
}

void BabyListViewController::textFiledEditChanged(ui::TextField& field) {
    TextLengthLimit::cutToLength(field, ChildProfile::kNameLimit);
}

void BabyListViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    // Ignores clicks from an older alert and any click after the prompt has been answered.
    if (&alertView != alertViews_.get() || !prompt_)
        return;
    core::NotificationCenter::shared().removeObserver(this);
    const Prompt prompt = *prompt_;
    prompt_.reset();
    // prompt_ is already cleared, so a second click does nothing; only index 1 (OK) goes on, and
    // cancel leaves everything as it was.
    if (buttonIndex != 1)
        return;
    const auto field = alertView.textFieldAtIndex(0);
    promptAnswered(prompt, field ? field->text() : std::string());
}

void BabyListViewController::promptAnswered(Prompt prompt, const std::string& text) {
    if (prompt == Prompt::Name) {
        // A name still being composed when OK is tapped is cut here.
        const std::string name = core::utf16Prefix(text, ChildProfile::kNameLimit);
        // The name shows at once in the picture row and goes to babyName; nothing is sent until
        // save.
        if (const auto cell = std::dynamic_pointer_cast<BabyHeartTableViewCell>(
                tableView_->cellForRowAtIndexPath({kPictureSection, 0}))) {
            cell->nameLabel()->setText(name);
            cell->nameLabel()->setUnderlined(true);
        }
        defaults().set("babyName", name);
        return;
    }
    const bool phone = prompt == Prompt::PhoneNumber;
    // A refused number shows the localised refusal for 4 seconds and leaves both the row and the
    // working copy unchanged.
    if (const auto refusal =
            phone ? BookNumberInput::phoneNumberRefusal(text) : BookNumberInput::shortNumberRefusal(text)) {
        ui::kit::Toast::show(core::localized(*refusal), kRefusalSeconds, kToastOffset);
        return;
    }
    defaults().set(phone ? "phone" : "phoneShort", text);
    setRowValue({kNumbersSection, phone ? 0 : 1}, text);
}

// The picker sheets.

void BabyListViewController::showRowSheet(const std::string& titleKey, int tag,
                                          std::vector<std::string> titles) {
    // The sheet is kept in pickerSheet_, and its tag tells the selection callback which row to
    // fill.
    pickerSheet_ = PickerSheetView::initWithTitleDelegate(
        core::localized(titleKey), std::dynamic_pointer_cast<PickerSheetViewDelegate>(shared_from_this()),
        watch_.record());
    pickerSheet_->setTag(tag);
    pickerSheet_->setTitleFont(ui::Font::systemFont(kSheetTitleFontSize));
    pickerSheet_->setTitlesForComponents({std::move(titles)});
    pickerSheet_->show();
}

void BabyListViewController::showBirthdaySheet() {
    pickerSheet_ = PickerSheetView::initWithTitleDelegate(
        core::localized("birthday"), std::dynamic_pointer_cast<PickerSheetViewDelegate>(shared_from_this()),
        watch_.record());
    pickerSheet_->setTag(kBirthdaySheetTag);
    pickerSheet_->setActionSheetPickerStyle(PickerSheetView::DateOnly);
    pickerSheet_->show();
}

void BabyListViewController::actionSheetPickerViewDidSelectTitles(
    PickerSheetView& sheet, const std::vector<std::optional<std::string>>& titles) {
    const std::string text = joined(titles);
    // Gender and grade are stored from the shown text through ChildProfile. The birthday sheet
    // reports through the date callback instead, so other tags are ignored here.
    if (sheet.tag() == kGenderSheetTag) {
        setRowValue({kPersonalSection, 0}, text);
        ChildProfile::setGender(defaults(), text, core::localized("boy"));
    } else if (sheet.tag() == kGradeSheetTag) {
        setRowValue({kPersonalSection, 2}, text);
        ChildProfile::setGrade(defaults(), text, gradeNames_);
    }
}

void BabyListViewController::actionSheetPickerViewDidSelectDate(PickerSheetView& sheet, core::WallTime date) {
    if (sheet.tag() != kBirthdaySheetTag)
        return;
    // The same formatted text goes to the row and to the birthday working copy.
    const std::string text = core::formatDate(date, kDateFormat);
    setRowValue({kPersonalSection, 1}, text);
    defaults().set("birthday", text);
}

// The picture.

void BabyListViewController::btn() {
    // Set before the picker covers the screen, so viewWillAppear does not reload the table and the
    // unsaved edits survive the trip.
    defaults().set("pop", "1");
    actionSheet_ = std::make_shared<ui::kit::ActionSheet>(
        core::localized("select_photo"),
        std::dynamic_pointer_cast<ui::kit::ActionSheetDelegate>(shared_from_this()),
        core::localized("cancel"), std::nullopt,
        std::vector<std::string>{core::localized("camera"), core::localized("album")});
    actionSheet_->showInView(view());
}

void BabyListViewController::didClickOnButtonIndex(ui::kit::ActionSheet&, int index) {
    // Index 0 is the camera and 1 the album; any other index, cancel included, does nothing.
    if (index == 0)
        openPicker(media::ImagePickerSourceType::Camera);
    else if (index == 1)
        openPicker(media::ImagePickerSourceType::PhotoLibrary);
}

void BabyListViewController::openPicker(media::ImagePickerSourceType source) {
    media::presentImagePicker(
        *this, source, std::dynamic_pointer_cast<media::ImagePickerControllerDelegate>(shared_from_this()));
}

void BabyListViewController::imagePickerControllerDidFinishPickingImage(media::ImagePickerController& picker,
                                                                        const gfx::ImagePtr& image) {
    // The picked image goes to the cropper first; only the cropped result becomes the pending
    // picture.
    media::cropPickedImage(picker, image, *this,
                           std::dynamic_pointer_cast<ui::kit::ImageCropperDelegate>(shared_from_this()));
}

void BabyListViewController::imagePickerControllerDidCancel(media::ImagePickerController& picker) {
    picker.dismissViewController(true);
}

void BabyListViewController::imagePickerControllerCouldNotReadImage(media::ImagePickerController&) {
    toast(core::localized("photo_unusable"), 2.0);
}

void BabyListViewController::imageCropperDidFinished(ui::kit::ImageCropperViewController& cropper,
                                                     const gfx::ImagePtr& cropped) {
    cropper.dismissViewController(true);
    // When the picture cannot be prepared, the old picture stays, a toast tells of it, and nothing
    // is pending.
    auto upload = ChildProfile::uploadPicture(cropped);
    if (!upload) {
        toast(core::localized("photo_unusable"), 2.0);
        return;
    }
    // Held until a save stores it; configureHeart shows it in place of the stored photo until
    // then.
    pendingPicture_ = std::move(upload);
    showPicture(pendingPicture_->image);
}

void BabyListViewController::imageCropperDidCancel(ui::kit::ImageCropperViewController& cropper) {
    cropper.dismissViewController(true);
}

void BabyListViewController::showPicture(const gfx::ImagePtr& picture) {
    // Finds the visible picture cell whose button was configured last. If that row is off screen
    // nothing changes now, and configureHeart shows the pending picture when the row returns.
    const auto button = indexBtn_.lock();
    for (const auto& cell : tableView_->visibleCells()) {
        const auto heart = std::dynamic_pointer_cast<BabyHeartTableViewCell>(cell);
        if (heart && heart->headButton() == button) {
            ui::cancelImageLoad(*heart->headView());
            heart->headView()->setImage(picture);
        }
    }
}

// Saving.

void BabyListViewController::saveBuuton() {
    // The comparison and the request both use the freshly read record; without a stored watch
    // nothing is sent.
    readWatch();
    if (!hasWatch_)
        return;
    const ChildProfile::WorkingCopies copies = ChildProfile::WorkingCopies::read(defaults());
    // When nothing has changed and no picture is pending, the edit_fail toast shows and no request
    // goes out.
    if (ChildProfile::isUnchanged(copies, record_, pendingPicture_.has_value())) {
        ui::kit::Toast::show(core::localized("edit_fail"), 2.0, kToastOffset);
        return;
    }
    // The button stays disabled until a reply comes, so saves cannot overlap; sending_ keeps
    // exactly what was sent for saved to store.
    saveBtn_->setEnabled(false);
    sending_ = ChildProfile::Save{record_.DeviceID.value_or(""), k4_, copies,
                                  pendingPicture_ ? pendingPicture_->png : std::string()};
    watch_.send(ChildProfile::request(watch_.named(), *sending_), asDelegate(), kUpdateDeviceTag);
}

void BabyListViewController::getBabyList() {
    // Its reply only re-enables the save button here, because WebServiceGetCompleted acts on the
    // update's success alone.
    watch_.send(ServiceActions::getDeviceDetail(watch_.named()), asDelegate(), kGetDeviceDetailTag);
}

void BabyListViewController::WebServiceGetCompleted(WebService& request) {
    // Every reply re-enables save, even one that cannot be read.
    saveBtn_->setEnabled(true);
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    switch (reply->code) {
    case ServiceReply::kSuccess:
        if (request.tag() == kUpdateDeviceTag)
            saved(*reply);
        return;
    case ServiceReply::kSignInInvalid:
        toast(core::localized("abnormal_login"), 3.0);
        // On a sign-in failure a toast shows before the return to sign-in, and the service's
        // message shows after it.
        returnToSignIn(*this);
        toast(reply->message, 3.0);
        return;
    default:
        toast(core::localized("edit_fail"), 1.0);
        toast(reply->message, 3.0);
        return;
    }
}

void BabyListViewController::saved(const ServiceReply& reply) {
    // A success with nothing pending, such as a repeated reply, is ignored.
    if (!sending_)
        return;
    const ChildProfile::Save save = std::move(*sending_);
    sending_.reset();
    // The details are asked for again whether or not the local store then succeeds.
    getBabyList();
    if (!ChildProfile::store(DataManager::shareInstance(), save, net::jsonText(reply.object, "Photo"))) {
        // The service has the profile; the store does not yet, so the edits stay for another save.
        toast(core::localized("save_fail"), 2.0);
        return;
    }
    // Only once the store holds the profile is the pending picture dropped, the head-image change
    // announced and the screen closed.
    pendingPicture_.reset();
    core::NotificationCenter::shared().post("changeHeadImage", shared_from_this());
    toast(core::localized("save_suc"), 2.0);
    closing_.pop(*this);
}
