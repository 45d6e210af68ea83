/*
 * Lists the fences of the watch, fetched with "GetGeoFenceList" on every appearance. Tapping a row
 * copies its record into selected_ and opens a panel over a shade. From the panel the user can
 * rename the fence, toggle its three switches, save or delete it, or open it in the map editor.
 * The "add" button opens the editor for a new fence instead. Before each push, user settings tell
 * the editor whether it is adding or editing. Replies are told apart by tag, and a successful save
 * or deletion fetches the list again.
 */
#include "location/ElectronicViewController.h"

#include "location/ElectronicMapViewController.h"
#include "location/ElectronicTableViewCell.h"
#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/kit/Toast.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kToastOffset = 50;
constexpr double kTop = 64;
constexpr double kPanelWidth = 290;
constexpr double kPanelHeight = 330;
constexpr double kLine = 40;
// A reply code of 2 means the watch has no fences and empties the list, whatever request it
// answers.
constexpr int kNoFences = 2;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

std::shared_ptr<ui::Label> caption(const ui::Rect& frame, const char* key) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(core::localized(key));
    label->setFont(gfx::Font::systemFont(14));
    return label;
}

std::shared_ptr<ui::Button> panelButton(const ui::Rect& frame, const char* key) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(core::localized(key));
    button->setBackgroundColor(ScreenNavigationBar::actionColor());
    button->setTitleColor(gfx::Color::white());
    button->layer().setCornerRadius(5);
    return button;
}

} // namespace

std::shared_ptr<WebServiceProtocol> ElectronicViewController::asDelegate() {
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

void ElectronicViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    setAutomaticallyAdjustsScrollViewInsets(false);
    ScreenNavigationBar::apply(*this);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    addBtn_ = ScreenNavigationBar::setRightButton(*this, core::localized("add"), [weakSelf] {
        if (const auto self = std::static_pointer_cast<ElectronicViewController>(weakSelf.lock()))
            self->showNext();
    });
    watch_.follow(*this);
    // Starts empty until the first list reply arrives.
    nameArr_.clear();

    const ui::Rect bounds = view()->bounds();
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, kTop, bounds.width(), bounds.height() - kTop));
    tableView_->setRowHeight(kRowHeight);
    tableView_->registerCellClass<ElectronicTableViewCell>(ElectronicTableViewCell::kReuseIdentifier);
    const auto self = std::static_pointer_cast<ElectronicViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
    buildPanel();
}

void ElectronicViewController::buildPanel() {
    const auto self = std::static_pointer_cast<ElectronicViewController>(shared_from_this());
    const ui::Rect bounds = view()->bounds();
    // Dims the list while the panel is open, so that no row shows cut at the panel's edge; it takes
    // no touches, so another row can still be chosen.
    shade_ = std::make_shared<ui::View>(bounds);
    shade_->setBackgroundColor(gfx::Color::black(0.3));
    shade_->setUserInteractionEnabled(false);
    shade_->setHidden(true);
    view()->addSubview(shade_);
    bgView_ = std::make_shared<ui::View>(
        ui::Rect((bounds.width() - kPanelWidth) / 2, kTop + 30, kPanelWidth, kPanelHeight));
    bgView_->setBackgroundColor(gfx::Color::white());
    bgView_->layer().setBorderWidth(1);
    bgView_->layer().setBorderColor(ScreenNavigationBar::tintColor());
    bgView_->layer().setCornerRadius(6);
    bgView_->setHidden(true);

    // Switches are right-aligned with a 15-point margin, using the switch's fixed size.
    const double right = kPanelWidth - 15 - ui::Switch::kSize.width;
    bgView_->addSubview(caption({15, 10, 80, kLine}, "fence"));
    nameText_ = std::make_shared<ui::TextField>(ui::Rect(95, 15, kPanelWidth - 110, 30));
    nameText_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    nameText_->setReturnKeyType(ui::ReturnKeyType::Done);
    nameText_->setDelegate(self);
    bgView_->addSubview(nameText_);
    bgView_->addSubview(caption({15, 10 + kLine, 200, kLine}, "alarm_mode"));
    // Pairs each caption with the member it fills. The order sets the rows: entry, then exit, then
    // enable, which confirm reads back as swip1_ to swip3_.
    const std::array<std::pair<const char*, std::shared_ptr<ui::Switch>*>, 3> switches{
        {{"in_fence", &swip1_}, {"out_fence", &swip2_}, {"fence_switch", &swip3_}}};
    // Rows run at 90, 130 and 170, so the map button below lands at 210. The action buttons sit at
    // 280, inside the 330-point panel.
    double y = 10 + 2 * kLine;
    for (const auto& [key, control] : switches) {
        bgView_->addSubview(caption({30, y, 160, kLine}, key));
        *control = std::make_shared<ui::Switch>(ui::Rect(right, y + 4, 0, 0));
        bgView_->addSubview(*control);
        y += kLine;
    }
    auto look = std::make_shared<ui::Button>(ui::Rect(15, y, kPanelWidth - 30, kLine));
    look->setTitle(core::localized("check_fence"));
    look->setTitleColor(gfx::Color::black());
    look->titleLabel()->setFont(gfx::Font::systemFont(14));
    look->setImage(gfx::Image::named("fence_map_icon"));
    look->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    look->addTarget(self, &ElectronicViewController::lookEle, ui::ControlEventTouchUpInside);
    bgView_->addSubview(look);

    // Three buttons with four 12-point gaps: (290 − 48) / 3 = 80.7 points each.
    const double buttonWidth = (kPanelWidth - 4 * 12) / 3;
    const double buttonTop = kPanelHeight - 50;
    auto cancel = panelButton({12, buttonTop, buttonWidth, 36}, "cancel");
    cancel->addTarget(self, &ElectronicViewController::cacelAction, ui::ControlEventTouchUpInside);
    auto del = panelButton({24 + buttonWidth, buttonTop, buttonWidth, 36}, "del");
    del->addTarget(self, &ElectronicViewController::deleAction, ui::ControlEventTouchUpInside);
    auto ok = panelButton({36 + 2 * buttonWidth, buttonTop, buttonWidth, 36}, "OK");
    ok->addTarget(self, &ElectronicViewController::confirm, ui::ControlEventTouchUpInside);
    for (const auto& button : {cancel, del, ok})
        bgView_->addSubview(button);
    view()->addSubview(bgView_);
}

void ElectronicViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
    // Fetches again on each appearance, so returning from the editor shows its changes.
    loadData();
}

void ElectronicViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
}

void ElectronicViewController::touchesBegan(const ui::Touches&) {
    view()->endEditing(true);
}

bool ElectronicViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void ElectronicViewController::loadData() {
    watch_.send(ServiceActions::getGeoFenceList(watch_.named()), asDelegate(), kListTag);
}

int ElectronicViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(nameArr_.size());
}

std::shared_ptr<ui::TableViewCell>
ElectronicViewController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ElectronicTableViewCell>(
        tableView.dequeueReusableCell(ElectronicTableViewCell::kReuseIdentifier, indexPath));
    // A dequeued cell of another class, or none, is replaced by a new one.
    if (!cell)
        cell = std::make_shared<ElectronicTableViewCell>();
    // A row outside the list gets an empty cell and no crash.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= nameArr_.size())
        return cell;
    const GeoFenceRecord& record = nameArr_[static_cast<std::size_t>(indexPath.row)];
    cell->nameLabel()->setText(record.fenceName());
    // Both alarms off: no mode, rather than what the reused cell showed before.
    const std::string mode = record.alarmModeKey();
    cell->listLabel()->setText(mode.empty() ? std::string() : core::localized(mode));
    return cell;
}

void ElectronicViewController::didSelectRowAtIndexPath(ui::TableView& tableView,
                                                       const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath);
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= nameArr_.size())
        return;
    // A copy that outlives the panel. Confirm, delete and the map button all act on it. Because
    // the shade takes no touches, choosing another row replaces it.
    selected_ = nameArr_[static_cast<std::size_t>(indexPath.row)];
    shade_->setHidden(false);
    bgView_->setHidden(false);
    swip1_->setOn(selected_->entry());
    swip2_->setOn(selected_->exit());
    swip3_->setOn(selected_->enable());
    nameText_->setText(selected_->fenceName());
}

void ElectronicViewController::hidePanel() {
    // Ends editing first so the keyboard does not stay up over the hidden panel.
    view()->endEditing(true);
    shade_->setHidden(true);
    bgView_->setHidden(true);
}

void ElectronicViewController::confirm() {
    hidePanel();
    // Unlike the editor, nothing here blocks a second save while one is under way.
    if (!selected_)
        return;
    ServiceActions::GeoFenceForm form;
    form.geoFenceId = selected_->geofenceId();
    form.fenceName = nameText_->text();
    form.entry = swip1_->isOn();
    form.exit = swip2_->isOn();
    // Centre and radius go back as the service gave them.
    form.latAndLng = selected_->latAndLng();
    form.enable = swip3_->isOn();
    watch_.send(ServiceActions::saveGeoFence(watch_.named(), form), asDelegate(), kSaveTag);
}

void ElectronicViewController::deleAction() {
    hidePanel();
    if (selected_)
        watch_.send(ServiceActions::deleteGeoFence(selected_->geofenceId()), asDelegate(), kDeleteTag);
}

void ElectronicViewController::cacelAction() {
    hidePanel();
}

void ElectronicViewController::lookEle() {
    hidePanel();
    if (!selected_)
        return;
    auto editor = std::make_shared<ElectronicMapViewController>(watch_.argument());
    editor->setTitle(core::localized("edit_fence"));
    editor->setDic(selected_->object);
    // The settings must be written before the push, because the editor reads them in
    // viewWillAppear. Edit mode ("addOrEdit" "0"), no new-fence reset ("eleType" "0") and the
    // stored centre ("eleMapType" "0"), along with the id and name its save and name field use.
    defaults().set("addOrEdit", "0");
    defaults().set("eleType", "0");
    defaults().set("eleMapType", "0");
    defaults().set("genfenceidddd", selected_->geofenceId());
    defaults().set("genfencenameee", selected_->fenceName());
    if (const auto navigation = navigationController())
        navigation->pushViewController(editor, true);
}

void ElectronicViewController::showNext() {
    auto editor = std::make_shared<ElectronicMapViewController>(watch_.argument());
    editor->setTitle(core::localized("add_fence"));
    // Add mode, with the new-fence reset ("eleType" "1"). No record is handed over, so the
    // editor's record() stays empty.
    defaults().set("addOrEdit", "1");
    defaults().set("eleType", "1");
    defaults().set("eleMapType", "0");
    if (const auto navigation = navigationController())
        navigation->pushViewController(editor, true);
}

void ElectronicViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void ElectronicViewController::WebServiceGetCompleted(WebService& request) {
    const auto reply = ServiceReply::read(request.soapResults());
    // An unreadable reply leaves the list unchanged.
    if (!reply)
        return;
    // For example, when the last fence is deleted, the fetch that follows answers 2 and the table
    // empties.
    if (reply->code == kNoFences) {
        nameArr_.clear();
        tableView_->reloadData();
        return;
    }
    // Any other failure, Code 0 included, leaves the screen as it is.
    if (reply->code != ServiceReply::kSuccess)
        return;
    switch (request.tag()) {
    case kListTag: {
        nameArr_.clear();
        // Replaces the list entirely. Entries that are not JSON objects are skipped, and a missing
        // or non-array "GeoFenceList" leaves it empty.
        const auto list = reply->object.find("GeoFenceList");
        if (list != reply->object.end() && list->is_array()) {
            for (const nlohmann::json& entry : *list) {
                if (entry.is_object())
                    nameArr_.push_back(GeoFenceRecord{entry});
            }
        }
        break;
    }
    case kSaveTag:
    case kDeleteTag:
        ui::kit::Toast::show(core::localized(request.tag() == kSaveTag ? "save_suc" : "del_success"), 2.0,
                             kToastOffset);
        // The table reloads below with the old rows, then again when this fetch answers.
        loadData();
        break;
    default:
        break;
    }
    tableView_->reloadData();
}
