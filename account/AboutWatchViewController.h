#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "screenkit/CloseOnTop.h"
#include "screenkit/ScreenWatch.h"
#include "screenkit/SignInSession.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceModel.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
}

// What the application knows of the watch it is opened for: its bind number as a QR code and as text, its
// firmware and model and, for watches with satellite positioning, their features. Its button
// releases the watch from the account ("ReleaseBound"); then another bound watch becomes current,
// or, with none left, the poll stops and the sign-in screen comes back. Pushed by the root
// container on showAboutWatch; main thread only; a failed request shows nothing.
class AboutWatchViewController : public ui::ViewController,
                                 public WebServiceProtocol,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static constexpr int kReleaseBoundTag = 0;

    explicit AboutWatchViewController(WatchArgument watch);
    ~AboutWatchViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void removeBtn();
    void setviewinfo();

    void WebServiceGetCompleted(WebService& request) override;

    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
    // The configuration's title in a font that fits its 15-point header.
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;

    bool isGPS() const { return isGPS_; }
    const DeviceModel& watch() const { return record_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& removeButton() const { return removeBtn_; }

private:
    // The key, or its K4 form for a watch of that family.
    std::string text(const std::string& key) const;
    void released();

    DeviceModel record_;
    bool isGPS_ = false;
    bool k4_ = false;
    // The watch a pending release names: its rows go, whichever watch is current when the reply comes.
    std::optional<std::string> releasing_;
    // The session whose poll the release of the last watch stops, never a later one's.
    screenkit::SignInSession::Id session_ = screenkit::SignInSession::current();
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Button> removeBtn_;
    CloseOnTop closing_;
    ScreenWatch watch_;
};
