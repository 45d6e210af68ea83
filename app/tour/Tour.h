#pragma once

#include "app/tour/TourGuide.h"
#include "app/tour/TourStop.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class AppDelegate;
namespace ui {
class View;
}

// Walks the stops in order on the running application, on the clock as it runs: each step done as
// a person would, waited for at most its bound, then its picture written into the folder and the
// screenshot checks run on it. A stop whose step does not come to pass ends there; the tour goes
// back to the home screen and on to the next stop. It ends with a line per screen: whether it was
// reached and its road taken, and what the checks found.
class Tour {
public:
    Tour(std::shared_ptr<AppDelegate> app, std::filesystem::path folder, std::ostream& out);

    // Answers whether every screen was reached, every road taken and every picture passed.
    bool walk(const std::vector<TourStop>& stops);

private:
    struct Visit {
        std::string screen;
        bool reached = false;
        // Why the stop ended early; empty when its road was taken to its end.
        std::string stopped = {};
        std::vector<std::string> findings = {};
        // How long the visit took on the running clock.
        double seconds = 0;
    };

    void visit(const TourStop& stop, Visit& visit);
    // Toasts still shown now were raised by an earlier screen: the visit waits for them to end, so
    // that its pictures show only what its own screen raised.
    void awaitEarlierToasts();
    // Does the step and waits for it; answers why it did not come to pass, or nothing.
    std::string take(const TourStep& step);
    void capture(const std::string& name, Visit& visit);
    void report(const std::vector<Visit>& visits) const;

    TourGuide guide_;
    std::shared_ptr<AppDelegate> app_;
    std::filesystem::path folder_;
    std::ostream& out_;
    int pictures_ = 0;
    // The toasts shown as the stop being visited began: raised by another screen.
    std::vector<std::weak_ptr<ui::View>> toastsBeforeVisit_;
};
