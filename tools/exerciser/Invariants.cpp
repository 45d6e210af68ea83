/*
 * Carries out the checks a run applies around its steps. beforeStep snapshots the watches the
 * account holds and the service's request count; afterStep compares the requests since then
 * against those watches and times any spinner shown with no connection open. checkScreen looks for
 * an unfinished transition, then checks touch, home and modals, with the picture last;
 * checkResources compares open descriptors with the count at construction and sums the documents
 * folder. Each method returns the first fault it finds, so the order of the checks decides which
 * fault is reported. spinnerSince_ carries across calls, so a spinner's time adds up over several
 * steps.
 */
#include "tools/exerciser/Invariants.h"

#include "platform/core/Localization.h"
#include "platform/core/Paths.h"
#include "platform/net/HttpConnection.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/ActionSheet.h"
#include "platform/ui/kit/LoadingOverlay.h"
#include "platform/ui/kit/NotificationBanner.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/render/PictureCheck.h"
#include "shell/CenterViewController.h"
#include "shell/SideslipViewController.h"
#include "store/DataManager.h"
#include "tools/exerciser/ExerciserWorld.h"
#include "widgets/testing/DesignExemptions.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <filesystem>
#include <system_error>

namespace exerciser {

namespace {

// Counts the entries under /proc/self/fd. When the folder cannot be read, the count stops at what
// was read, possibly zero. The iterator's own descriptor is in every count, so comparisons between
// counts are unaffected.
std::size_t openDescriptors() {
    std::error_code error;
    std::size_t count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++count;
    return count;
}

// A view counts as hidden when it or any ancestor is hidden or has alpha of 0.01 or less.
bool shownInTree(const ui::View& view) {
    for (const ui::View* at = &view; at; at = at->superviewPointer()) {
        if (at->isHidden() || at->alpha() <= 0.01)
            return false;
    }
    return true;
}

// The part of the view a person sees: its frame in the window, cut by every ancestor that clips.
ui::Rect seenRect(const ui::View& view) {
    // A null target view converts to window coordinates.
    ui::Rect seen = view.convertRectToView(view.bounds(), nullptr);
    for (const ui::View* at = view.superviewPointer(); at; at = at->superviewPointer()) {
        // Only clipping ancestors cut the rect; a child may draw outside a parent that does not
        // clip.
        if (at->clipsToBounds())
            seen = seen.intersection(at->convertRectToView(at->bounds(), nullptr));
    }
    return seen;
}

bool seen(const ui::View& view) {
    const ui::Rect rect = seenRect(view);
    // Needs at least one point each way; a label scrolled out of a clipping table leaves an empty
    // intersection and is not seen.
    return shownInTree(view) && rect.width() >= 1 && rect.height() >= 1;
}

// The views that may stand over the top screen and take a touch meant for it.
bool standsOverScreens(const ui::View& view) {
    // Ancestors are checked too, so a button inside an alert or a sheet counts.
    for (const ui::View* at = &view; at; at = at->superviewPointer()) {
        if (dynamic_cast<const ui::AlertView*>(at) || dynamic_cast<const ui::kit::ActionSheet*>(at) ||
            dynamic_cast<const ui::kit::LoadingOverlay*>(at) || dynamic_cast<const ui::kit::NotificationBanner*>(at))
            return true;
    }
    return false;
}

template <class Object> std::string className(const Object& object) {
    int status = 0;
    // Falls back to the mangled name when demangling fails; freeing a null buffer does nothing.
    char* demangled = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(object).name();
    std::free(demangled);
    return name;
}

std::string within(const ui::Rect& rect, const ui::Rect& screen) {
    // Allows half a point on each side for rounding: a minX of -0.4 passes, -0.6 does not.
    const bool inside = rect.minX() >= screen.minX() - 0.5 && rect.minY() >= screen.minY() - 0.5 &&
                        rect.maxX() <= screen.maxX() + 0.5 && rect.maxY() <= screen.maxY() + 0.5;
    // An empty answer means inside; callers test for empty.
    if (inside)
        return {};
    return "at " + std::to_string(rect.minX()) + "," + std::to_string(rect.minY()) + " size " +
           std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

} // namespace

// The baseline is taken after the world has started, so the app's steady descriptors are not
// counted as growth.
Invariants::Invariants(ExerciserWorld& world) : world_(world), descriptorsAtStart_(openDescriptors()) {}

void Invariants::beforeStep() {
    heldAtStep_ = world_.heldDeviceIds();
    requestsAtStep_ = world_.service().requestCount();
}

std::optional<Fault> Invariants::afterStep() {
    if (auto fault = checkRequests())
        return fault;
    return checkSpinner();
}

std::optional<Fault> Invariants::checkRequests() {
    // The requests since beforeStep are the last `arrived` entries of the list. If the count was
    // 10 and is now 13, entries 10 to 12 are checked; a shorter list is read from its start.
    const std::size_t arrived = world_.service().requestCount() - requestsAtStep_;
    const auto requests = world_.service().requests();
    const auto held = world_.heldDeviceIds();
    const std::size_t first = requests.size() > arrived ? requests.size() - arrived : 0;
    for (std::size_t i = first; i < requests.size(); ++i) {
        for (const auto& [key, value] : requests[i].parameters) {
            if (key != "deviceId" || value.empty())
                continue;
            // An id held before or after the step is allowed, so a step that adds a watch may name
            // the new one and a step that removes a watch may name the old one.
            if (!held.contains(value) && !heldAtStep_.contains(value))
                return Fault{"request-for-unheld-watch",
                             requests[i].action + " names watch " + value + ", which the account does not hold"};
        }
    }
    return std::nullopt;
}

std::optional<Fault> Invariants::checkSpinner() {
    ui::Window& window = *world_.person().window();
    const std::string loading = core::localized("load");
    bool spinning = false;
    for (auto* overlay : world_.person().findAll<ui::kit::LoadingOverlay>(&window))
        spinning = spinning || seen(*overlay);
    for (auto* label : world_.person().findAll<ui::Label>(&window))
        spinning = spinning || (label->text() == loading && seen(*label));
    // The timer restarts whenever nothing spins or a connection is open, so only continuous
    // spinning with no request unanswered adds up.
    if (!spinning || net::HttpConnection::unended() > 0) {
        spinnerSince_.reset();
        return std::nullopt;
    }
    const core::MonoTime now = core::monotonicNow();
    if (!spinnerSince_)
        spinnerSince_ = now;
    const double shown = std::chrono::duration<double>(now - *spinnerSince_).count();
    if (shown > kLongestSpinner)
        return Fault{"spinner-stuck", "a spinner or \"" + loading + "\" shown " + std::to_string(int(shown)) +
                                          " s with no request unanswered"};
    return std::nullopt;
}

std::optional<Fault> Invariants::checkScreen(bool withPicture) {
    // Checked first, because the other checks assume the screen has settled.
    if (ui::Transition::isInFlight())
        return Fault{"transition-stuck", "a screen change still under way after the screen settled"};
    for (auto check : {&Invariants::checkTouch, &Invariants::checkHome, &Invariants::checkModals}) {
        if (auto fault = (this->*check)())
            return fault;
    }
    return withPicture ? checkPicture() : std::nullopt;
}

std::optional<Fault> Invariants::checkTouch() {
    ui::testing::Harness& person = world_.person();
    ui::Window& window = *person.window();
    const auto top = person.visibleViewController();
    if (!top)
        return Fault{"no-top-screen", "the window shows no screen"};
    // The middle of what the top screen shows between the bar and the keyboard.
    double low = window.bounds().height();
    // The probe band runs from just under the bar (or a fixed top when the bar is hidden) down to
    // the keyboard's top or the window's bottom. A 640-high window with the bar ending at 64 and
    // no keyboard gives a middle y of 352.
    if (ui::Keyboard::isVisible())
        low = std::min(low, ui::Keyboard::frame().minY());
    const double high = world_.navigation()->navigationBar().isHidden()
                            ? 20.0
                            : world_.navigation()->navigationBar().frame().maxY();
    const ui::Point middle{window.bounds().width() / 2, (high + low) / 2};
    ui::View* hit = window.hitTest(middle);
    if (!hit)
        return std::nullopt; // a screen that takes no touches there: nothing covers it
    // The touch is fine if it lands in the top screen, in an alert, sheet, overlay or banner, or
    // in the navigation controller's own views such as the bar.
    if (hit->isDescendantOf(top->view().get()) || hit == top->view().get() || standsOverScreens(*hit) ||
        hit->isDescendantOf(world_.navigation()->view().get()))
        return std::nullopt;
    return Fault{"covered-screen",
                 "a touch at the middle of " + className(*top) + " reaches " + className(*hit) + " instead"};
}

std::optional<Fault> Invariants::checkHome() {
    const auto home = std::dynamic_pointer_cast<SideslipViewController>(world_.navigation()->topViewController());
    // Only at home with nothing presented over it.
    if (!home || world_.navigation()->presentedViewController())
        return std::nullopt;
    const std::string current = world_.currentBindNumber();
    const auto held = world_.heldBindNumbers();
    // Also catches an empty binnumber, unless some held watch has an empty bind number.
    if (!held.contains(current))
        return Fault{"current-watch-not-held", "binnumber " + current + " names no watch the account holds"};
    DataManager& store = DataManager::shareInstance();
    const auto watch = store.isSelect(current);
    if (watch.empty())
        return Fault{"current-watch-not-stored", "binnumber " + current + " names no stored watch"};
    // An empty or missing BabyName falls back to the fixed name that the home screen is expected
    // to show.
    const std::string name = watch.front().BabyName.value_or("").empty() ? "Quorvane" : *watch.front().BabyName;
    if (!world_.person().findText(name, home->mainControl()->view().get()))
        return Fault{"home-names-another-watch", "the home screen does not show \"" + name + "\" of " + current};
    // Every stored favourite needs a settings row, not only the current watch.
    for (const DeviceModel& stored : store.getAllFavourie()) {
        const std::string number = stored.BindNumber.value_or("");
        if (store.isSelectDeviceSetTable(number).empty())
            return Fault{"watch-without-settings", "the stored watch " + number + " has no settings row"};
    }
    return std::nullopt;
}

std::optional<Fault> Invariants::checkModals() {
    ui::testing::Harness& person = world_.person();
    ui::Window& window = *person.window();
    const ui::Rect screen = window.bounds();
    for (const auto& alert : ui::AlertView::visibleAlerts()) {
        for (const auto& part : alert->subviews()) {
            // Parts of an alert that cannot be seen are not placed on screen, so they are skipped.
            if (!seen(*part))
                continue;
            if (const std::string where = within(part->convertRectToView(part->bounds(), nullptr), screen); !where.empty())
                return Fault{"modal-off-screen", "the alert \"" + alert->title() + alert->message() + "\" lies " + where};
        }
    }
    // An alert stands over everything, a sheet too, until it is answered.
    const bool alertOnTop = !ui::AlertView::visibleAlerts().empty();
    // While an alert is showing, sheets are not checked, since the alert may cover their buttons.
    for (const auto& sheet : ui::kit::ActionSheet::visibleSheets()) {
        if (alertOnTop)
            break;
        for (auto* button : person.findAll<ui::Button>(sheet.get())) {
            const ui::Rect frame = button->convertRectToView(button->bounds(), nullptr);
            if (const std::string where = within(frame, screen); !where.empty())
                return Fault{"modal-off-screen", "a sheet's button \"" + button->currentTitle() + "\" lies " + where};
            // A tap at the button's centre must reach the button itself or one of its subviews.
            ui::View* hit = window.hitTest(frame.center());
            if (!hit || !(hit == button || hit->isDescendantOf(button)))
                return Fault{"sheet-button-covered",
                             "a sheet's button \"" + button->currentTitle() + "\" does not take a tap (" +
                                 (hit ? className(*hit) : std::string("nothing")) + " does)"};
        }
    }
    // Toasts are placed on screen whether or not they can be seen.
    for (auto* toast : person.findAll<ui::kit::Toast>(&window)) {
        if (const std::string where = within(toast->convertRectToView(toast->bounds(), nullptr), screen); !where.empty())
            return Fault{"modal-off-screen", "the toast \"" + toast->text() + "\" lies " + where};
    }
    if (const auto presented = world_.navigation()->presentedViewController()) {
        const auto& view = *presented->view();
        if (const std::string where = within(view.convertRectToView(view.bounds(), nullptr), screen); !where.empty())
            return Fault{"modal-off-screen", "the presented " + className(*presented) + " lies " + where};
    }
    return std::nullopt;
}

std::optional<Fault> Invariants::checkPicture() {
    // A banner passes over whatever screen is shown, for a few seconds: the picture is the screen's
    // once it has gone.
    for (auto* banner : world_.person().findAll<ui::kit::NotificationBanner>(world_.person().window().get())) {
        // Any banner that can be seen skips the picture check for this call, so a banner's pass
        // never fails it.
        if (seen(*banner))
            return std::nullopt;
    }
    const auto findings = ui::render::checkPicture(*world_.person().window(), designExemptions());
    if (findings.empty())
        return std::nullopt;
    const auto top = world_.person().visibleViewController();
    // Only the first finding is reported; its rule name makes the fault kind, so long runs group
    // by rule.
    return Fault{std::string("picture-") + ui::render::ruleName(findings.front().rule),
                 (top ? className(*top) + ": " : std::string()) + ui::render::describe(findings.front())};
}

std::optional<Fault> Invariants::checkResources() {
    const std::size_t descriptors = openDescriptors();
    // Growth of more than kMoreDescriptors over the baseline is a fault.
    if (descriptors > descriptorsAtStart_ + kMoreDescriptors)
        return Fault{"descriptors-grow", std::to_string(descriptors) + " descriptors open, " +
                                             std::to_string(descriptorsAtStart_) + " at the start"};
    std::error_code error;
    std::uintmax_t bytes = 0;
    for (auto it = std::filesystem::directory_iterator(core::Paths::documents(), error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        // Only regular files directly in the documents folder are summed, not subfolders; a read
        // error stops the loop with the bytes counted so far.
        if (it->is_regular_file(error))
            bytes += it->file_size(error);
    }
    if (bytes > kLargestStore)
        return Fault{"store-grows", "the documents folder holds " + std::to_string(bytes) + " bytes"};
    return std::nullopt;
}

} // namespace exerciser
