/*
 * Runs the tour over the running application, keeping one Visit per stop. walk times each visit
 * and prints the report. visit goes home when the stop asks, waits out toasts left by earlier
 * screens, then takes each step in turn. take acts, then pumps the main run loop until the app is
 * settled and the step's check holds, or until its bound passes. capture writes a numbered picture
 * and runs the screen, stray-toast and script checks on it, comparing toasts against the snapshot
 * taken as each visit began.
 */
#include "app/tour/Tour.h"

#include "app/tour/ScriptCheck.h"
#include "app/tour/TourChecks.h"
#include "app/tour/TourToasts.h"
#include "platform/core/Localization.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Screenshot.h"
#include "shell/AppDelegate.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace {

// The screens' toasts last at most 3 seconds; some to spare.
constexpr double kLongestToast = 5;

// Fixed with two decimals: 1.234 becomes "1.23 s".
std::string seconds(double duration) {
    std::ostringstream text;
    text << std::setprecision(2) << std::fixed << duration << " s";
    return text.str();
}

} // namespace

// guide_ is declared before app_, so it is built from app before app_ moves the pointer away.
Tour::Tour(std::shared_ptr<AppDelegate> app, std::filesystem::path folder, std::ostream& out)
    : guide_(app), app_(std::move(app)), folder_(std::move(folder)), out_(out) {}

// visits.back() is filled in by visit before the next push. Any visit not reached, stopped or with
// a finding makes the answer false, but only after every stop has run and been reported.
bool Tour::walk(const std::vector<TourStop>& stops) {
    std::vector<Visit> visits;
    for (const TourStop& stop : stops) {
        visits.push_back({stop.screen});
        const auto start = std::chrono::steady_clock::now();
        visit(stop, visits.back());
        visits.back().seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    report(visits);
    for (const Visit& done : visits) {
        if (!done.reached || !done.stopped.empty() || !done.findings.empty())
            return false;
    }
    return true;
}

void Tour::visit(const TourStop& stop, Visit& visit) {
    out_ << stop.screen << std::endl;
    toastsBeforeVisit_ = toastsShown(*app_->window());
    // A stop that cannot get home is left unreached and ends with a picture of where it is.
    if (stop.fromHome && !guide_.returnHome()) {
        visit.stopped = "the home screen, where it starts, could not be reached";
        capture("home-not-reached", visit);
        return;
    }
    // Waited for after going home, so a toast raised on the way is also gone before the first
    // step.
    awaitEarlierToasts();
    for (std::size_t i = 0; i < stop.steps.size(); ++i) {
        const TourStep& step = stop.steps[i];
        const std::string missed = take(step);
        if (!missed.empty()) {
            visit.stopped = "step \"" + step.picture + "\" " + missed;
            out_ << "  " << visit.stopped << std::endl;
            // The missed step's picture gets a -missed suffix; the steps after it are not taken.
            capture(step.picture + "-missed", visit);
            return;
        }
        // The first step opens the screen.
        visit.reached = true;
        capture(step.picture, visit);
    }
}

void Tour::awaitEarlierToasts() {
    if (!waitUntilNoToastShows(guide_.person(), kLongestToast))
        out_ << "  a toast of an earlier screen still shows after " << seconds(kLongestToast) << std::endl;
}

std::string Tour::take(const TourStep& step) {
    guide_.beginStep();
    try {
        step.act(guide_);
    } catch (const std::exception& refused) {
        return std::string("could not be done: ") + refused.what();
    }
    // A check that cannot be made (the screen it reads is not on top, say) ends the wait at once, as
    // one in vain: an exception must never leave the tour, which would end the process.
    std::string unchecked;
    const auto checked = [&] {
        try {
            return step.done(guide_);
        } catch (const std::exception& refused) {
            unchecked = refused.what();
            // Returning true ends runUntil at once; unchecked then carries the reason.
            return true;
        }
    };
    // The bound is in seconds: 15 becomes 15000 ms.
    const auto bound = std::chrono::milliseconds(static_cast<long long>(step.bound * 1000));
    // settled() is tested first, so the check is never run while the app is still busy.
    const bool done =
        core::RunLoop::main().runUntil([&] { return TourGuide::settled() && checked(); }, bound);
    // Runs what the person left pending before the result is judged.
    guide_.person().runPending();
    if (!unchecked.empty())
        return "waited for " + step.awaited + " in vain: " + unchecked;
    if (!done)
        return "waited " + seconds(step.bound) + " for " + step.awaited + " in vain";
    return {};
}

void Tour::capture(const std::string& name, Visit& visit) {
    char number[16];
    // pictures_ counts over the whole tour, so file names begin 001-, 002- and sort in the order
    // taken.
    std::snprintf(number, sizeof number, "%03d-", ++pictures_);
    const std::filesystem::path file = folder_ / (number + name + ".png");
    ui::Window& window = *app_->window();
    // If no picture could be written, the checks are skipped; only the failure becomes a finding.
    if (!ui::render::Screenshot::writePNG(window, file)) {
        visit.findings.push_back("its picture " + file.filename().string() + " could not be written");
        out_ << "  could not write " << file.string() << std::endl;
        return;
    }
    out_ << "  wrote " << file.string() << std::endl;
    std::vector<std::string> findings = screenFindings(window);
    // Stray toasts are judged against the snapshot taken as the visit began.
    for (std::string& stray : strayToastFindings(window, toastsBeforeVisit_))
        findings.push_back(std::move(stray));
    for (std::string& misfit : wrongScriptFindings(shownTexts(window), core::Localization::language(),
                                                   guide_.typedTexts(), fixedChineseShownIn(window)))
        findings.push_back(std::move(misfit));
    for (const std::string& finding : findings) {
        visit.findings.push_back(file.filename().string() + ": " + finding);
        out_ << "  " << visit.findings.back() << std::endl;
    }
}

void Tour::report(const std::vector<Visit>& visits) const {
    out_ << "The tour, screen by screen:" << std::endl;
    for (const Visit& done : visits) {
        out_ << "  " << done.screen << " (" << seconds(done.seconds)
             << "): " << (done.reached ? "reached" : "not reached");
        if (!done.stopped.empty())
            out_ << ", stopped: " << done.stopped;
        out_ << "; checks: ";
        if (done.findings.empty())
            out_ << "nothing found";
        for (std::size_t i = 0; i < done.findings.size(); ++i)
            out_ << (i ? "; " : "") << done.findings[i];
        out_ << std::endl;
    }
}
