/*
 * Runs the preview's list screen. The constructor fills entries_ with a title, a slug, an open
 * action and a settle time for each row. The table data source and delegate methods show those
 * titles and run an entry's open action on a tap. Overlays attach to coveredView. Picker sheets
 * and spinners are remembered through weak pointers, so closeEverything can still dismiss or stop
 * them. closeEverything also drops the keyboard, alerts, action sheets, loading and status
 * overlays, and pops back to the root. Timed overlays end on their own through afterTimedOverlay.
 */
#include "tools/preview/CatalogueViewController.h"

#include "platform/core/Localization.h"
#include "platform/core/Timer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "platform/ui/kit/ActionSheet.h"
#include "platform/ui/kit/LoadingOverlay.h"
#include "platform/ui/kit/Toast.h"
#include "tools/preview/SampleScreens.h"
#include "widgets/PickerSheetView.h"
#include "widgets/PulseSpinnerView.h"
#include "widgets/StatusHUDView.h"

namespace preview {

namespace {

// The first text field of a tree, depth first.
ui::TextField* firstField(ui::View& view) {
    // Checks the view itself first, then each subview in order, recursing. It answers the first
    // match, or null when no field exists anywhere in the tree.
    if (auto* field = dynamic_cast<ui::TextField*>(&view)) {
        return field;
    }
    for (const auto& subview : view.subviews()) {
        if (ui::TextField* found = firstField(*subview)) {
            return found;
        }
    }
    return nullptr;
}

// Turns the picked titles into one toast. For example, {"Boy 男孩", no title} shows "Boy 男孩, -".
class SheetDelegate : public PickerSheetViewDelegate {
public:
    void
    actionSheetPickerViewDidSelectTitles(PickerSheetView&,
                                         const std::vector<std::optional<std::string>>& titles) override {
        std::string chosen;
        for (const auto& title : titles) {
            // A separator goes only between titles, never before the first one.
            chosen += (chosen.empty() ? "" : ", ") + title.value_or("-");
        }
        ui::kit::Toast::show(chosen);
    }
    void actionSheetPickerViewDidSelectDate(PickerSheetView&, core::WallTime) override {
        ui::kit::Toast::show("Date chosen");
    }
};

} // namespace

// One delegate is created here and shared by every picker sheet the catalogue opens.
CatalogueViewController::CatalogueViewController() : sheetDelegate_(std::make_shared<SheetDelegate>()) {
    setTitle("UI kinds");
    // The order of this list is the order of the table rows and of the tour's numbered pictures.
    // Entries that give no settle time wait the default of one second.
    entries_ = {
        {"Labels and languages", "labels", [this] { push(makeTextScreen()); }},
        {"Buttons, fields and switches", "controls", [this] { push(makeControlsScreen()); }},
        {"Typing with the keyboard", "keyboard",
         [this] {
             auto screen = makeControlsScreen();
             push(screen);
             // The field is searched for after the push, in the pushed screen's view. If that
             // screen has no text field, no keyboard comes up.
             if (ui::TextField* field = firstField(*screen->view())) {
                 field->becomeFirstResponder();
             }
         }},
        {"Table with sections", "table", [this] { push(makeTableScreen()); }},
        {"Row and date pickers", "pickers", [this] { push(makePickersScreen()); }},
        {"Pictures", "images", [this] { push(makeImagesScreen()); }},
        {"Alert", "alert",
         [] {
             // The alert gets an empty delegate, so its buttons report to no one. closeEverything
             // removes it through AlertView::dismissAll.
             auto alert = std::make_shared<ui::AlertView>(
                 "Unbind the watch?", "Its records on this phone are removed too. 解除绑定后记录将被删除。",
                 std::weak_ptr<ui::AlertViewDelegate>(), "Cancel", std::vector<std::string>{"Unbind"});
             alert->show();
         }},
        {"Alert with fields", "alert-fields",
         [] {
             auto alert = std::make_shared<ui::AlertView>("Sign in", "Your phone number and password",
                                                          std::weak_ptr<ui::AlertViewDelegate>(), "Cancel",
                                                          std::vector<std::string>{"OK"});
             alert->setAlertViewStyle(ui::AlertViewStyle::LoginAndPasswordInput);
             alert->show();
         }},
        {"Action sheet", "action-sheet",
         [this] {
             // The sheet covers the navigation controller's view, and closeEverything cancels it
             // through visibleSheets.
             auto sheet = std::make_shared<ui::kit::ActionSheet>(
                 "Change the picture", std::weak_ptr<ui::kit::ActionSheetDelegate>(), "Cancel", "Delete",
                 std::vector<std::string>{"Take a photo", "Choose from the album 相册"});
             sheet->showInView(coveredView());
         }},
        {"Toast", "toast", [] { ui::kit::Toast::show("Saved successfully 保存成功"); }, 0.5},
        {"Loading overlay", "loading",
         [this] {
             auto overlay = ui::kit::LoadingOverlay::showInView(coveredView(), "Loading 加载中");
             // The overlay is held only weakly. If closeEverything has already removed it, the
             // timer finds nothing and does nothing.
             std::weak_ptr<ui::View> weak = overlay;
             afterTimedOverlay([weak] {
                 if (auto shown = weak.lock()) {
                     shown->removeFromSuperview();
                 }
             });
         }},
        {"Status overlay", "status-overlay",
         [this] {
             auto view = coveredView();
             StatusHUDView::setOnViewWithTitleAndTimeWithTypeAnimated(
                 view, core::localized("wait_admin_confirm"), 0, "1", true);
             // The covered view is held weakly, so the later hide is skipped if that view has
             // gone.
             std::weak_ptr<ui::View> weak = view;
             afterTimedOverlay([weak] {
                 if (auto covered = weak.lock()) {
                     StatusHUDView::hideFromViewAnimated(*covered, true);
                 }
             });
         },
         0.45},
        {"Two-circle spinner", "spinner",
         [this] {
             // The spinner is centred on the covered view and remembered in spinners_. The timer
             // only stops its animation; removing it is left to closeEverything.
             auto spinner = std::make_shared<PulseSpinnerView>();
             spinner->setCenter(coveredView()->bounds().center());
             spinner->startAnimating();
             coveredView()->addSubview(spinner);
             spinners_.push_back(spinner);
             std::weak_ptr<PulseSpinnerView> weak = spinner;
             afterTimedOverlay([weak] {
                 if (auto shown = weak.lock()) {
                     shown->stopAnimating();
                 }
             });
         },
         1.5},
        {"Picker sheet with rows", "picker-sheet-rows", [this] { showPickerSheet(PickerSheetView::Rows); }},
        {"Picker sheet with a date", "picker-sheet-date",
         [this] { showPickerSheet(PickerSheetView::DateOnly); }},
    };
}

CatalogueViewController::~CatalogueViewController() = default;

void CatalogueViewController::viewDidLoad() {
    // The table fills the view and follows its size. The 64-point inset and matching negative
    // offset keep the first row below the status and navigation bars.
    auto table = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::Plain);
    table->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    table->setContentInset({64, 0, 0, 0});
    table->setContentOffset({0, -64});
    // shared_from_this requires the controller to be owned by a shared_ptr before viewDidLoad
    // runs. The cast lets the same pointer serve as both data source and delegate.
    const auto self = std::static_pointer_cast<CatalogueViewController>(shared_from_this());
    table->setDataSource(self);
    table->setDelegate(self);
    view()->addSubview(table);
}

int CatalogueViewController::numberOfRowsInSection(ui::TableView&, int) {
    // One row per entry, whatever the section.
    return static_cast<int>(entries_.size());
}

std::shared_ptr<ui::TableViewCell> CatalogueViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& at) {
    // Cells are reused under the "entry" identifier. The disclosure arrow is set only when a cell
    // is made, since a reused cell keeps it.
    auto cell = table.dequeueReusableCellWithIdentifier("entry");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "entry");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    cell->textLabel()->setText(entries_[static_cast<std::size_t>(at.row)].title);
    return cell;
}

void CatalogueViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& at) {
    // Deselecting first stops the row from staying highlighted. The bounds check ignores any row
    // outside entries_.
    table.deselectRowAtIndexPath(at);
    if (at.row >= 0 && at.row < static_cast<int>(entries_.size())) {
        entries_[static_cast<std::size_t>(at.row)].open();
    }
}

void CatalogueViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
    // Without a navigation controller, nothing is pushed.
    if (auto navigation = navigationController()) {
        navigation->pushViewController(screen, true);
    }
}

std::shared_ptr<ui::View> CatalogueViewController::coveredView() {
    auto navigation = navigationController();
    // Falls back to this controller's own view when it is not inside a navigation controller.
    return navigation ? navigation->view() : view();
}

void CatalogueViewController::afterTimedOverlay(std::function<void()> end) {
    // The end action is moved into the timer callback and runs when the timer fires,
    // kTimedOverlaySeconds later.
    core::Timer::scheduledTimer(kTimedOverlaySeconds, false, [end = std::move(end)](core::Timer&) { end(); });
}

void CatalogueViewController::showPickerSheet(unsigned style) {
    // The style only chooses the title. The same component titles are set for either style.
    auto sheet = PickerSheetView::initWithTitleDelegate(
        style == PickerSheetView::Rows ? "Gender and grade" : "Birthday", sheetDelegate_, std::nullopt);
    sheet->setActionSheetPickerStyle(style);
    sheet->setTitlesForComponents(
        {{"Boy 男孩", "Girl 女孩"}, {"Grade 1", "Grade 2", "Grade 3", "Grade 4", "Grade 5", "Grade 6"}});
    sheet->show();
    // Kept weakly, so a sheet that is already gone is simply skipped by closeEverything.
    sheets_.push_back(sheet);
}

void CatalogueViewController::closeEverything() {
    // The keyboard is dropped first, then alerts, action sheets and still-presented picker sheets,
    // then spinners and overlays. Popping without animation comes last, so the list shows at once.
    if (auto* responder = ui::Responder::currentFirstResponder()) {
        responder->resignFirstResponder();
    }
    ui::AlertView::dismissAll();
    for (const auto& sheet : ui::kit::ActionSheet::visibleSheets()) {
        sheet->cancel();
    }
    for (const auto& weak : sheets_) {
        if (auto sheet = weak.lock(); sheet && sheet->presenter()) {
            sheet->dismiss();
        }
    }
    sheets_.clear();
    for (const auto& weak : spinners_) {
        if (auto spinner = weak.lock()) {
            spinner->stopAnimating();
            spinner->removeFromSuperview();
        }
    }
    spinners_.clear();
    const auto covered = coveredView();
    // Loops while a call still answers true, which removes every loading overlay stacked on the
    // view, not only the top one.
    while (ui::kit::LoadingOverlay::hideFromView(*covered)) {
    }
    // The same loop for status overlays, hidden without animation so none is left mid-fade.
    while (StatusHUDView::hideFromViewAnimated(*covered, false)) {
    }
    if (auto navigation = navigationController()) {
        navigation->popToRootViewController(false);
    }
}

} // namespace preview
