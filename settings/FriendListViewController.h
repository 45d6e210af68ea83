#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/kit/ActionSheet.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceModel.h"
#include "store/Friendlist.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

// The other watches the watch it is opened for is friends with, as the service lists them: shown
// from the store at each appearance and replaced by the service's list when it answers. A parent
// renames or deletes a friendship from the row's menu; both act on the friend that was tapped,
// whatever is drawn afterwards. An accepted rename is stored and shows in its row at once; a
// deleted friendship stays until the next list. Every reply shows the service's Message, localised,
// for 1 s. Main thread only; failed requests are not reported.
class FriendListViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::kit::ActionSheetDelegate,
                                 public ui::AlertViewDelegate,
                                 public WebServiceProtocol {
public:
    static constexpr int kDeleteTag = 2;
    static constexpr int kListTag = 5;
    static constexpr int kRenameTag = 10000;
    static constexpr int kMenuTag = 1;
    static constexpr int kRenameDialogTag = 1;
    static constexpr double kMessageSeconds = 1;

    explicit FriendListViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {}

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void refresgFriend();
    void setviewinfo();

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 0.0; }
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int) override { return std::string(); }
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didClickOnButtonIndex(ui::kit::ActionSheet& sheet, int index) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    void WebServiceGetCompleted(WebService& request) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::vector<Friendlist>& friendArray() const { return friendArray_; }

private:
    std::shared_ptr<WebServiceProtocol> asDelegate();
    // The screen's watch, read at each appearance, and the friends stored for it.
    void readWatch();
    // The friends stored for the screen's watch: after a reply, whichever watch is current by then.
    void readFriends();
    void storeList(const WebService& request, const nlohmann::json& reply);
    void storeRename(const WebService& request);

    std::shared_ptr<ui::TableView> tableView_;
    std::optional<DeviceModel> deviceModel_;
    std::vector<Friendlist> friendArray_;
    // The row drawn last: the list request sends its fields.
    std::optional<Friendlist> friendModel_;
    // The row tapped: its menu and dialogs act on it.
    std::optional<Friendlist> chosenFriend_;
    std::shared_ptr<ui::kit::ActionSheet> actionSheet_;
    std::shared_ptr<ui::AlertView> alert_;
    ScreenWatch watch_;
};
