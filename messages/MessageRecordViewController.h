#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/MainThreadObservers.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "screenkit/AssociationRequest.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceModel.h"
#include "store/MessageModel.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace ui {
class Button;
namespace kit {
class RefreshHeader;
}
} // namespace ui

// The message record of the watch it is opened for: what the service keeps about it (binding requests and
// their answers, updates, synchronisations, alarms, announcements, school-guardian events), stored in
// message_tab and listed newest first. It asks "GetMessage" when it loads, on each pull-down and on
// refreshMessage. A binding request can be approved from its row (the relation screen, in its
// approval mode); an alarm opens the map where it was raised. Deleting a row deletes it on the phone
// only. Every reply and every failed request ends a running pull-down.
//
// Main thread only: the requests start there and their replies arrive there; refreshMessage,
// posted on the home poll's thread, reaches it through MainThreadObservers.
class MessageRecordViewController : public ui::ViewController,
                                    public WebServiceProtocol,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::AlertViewDelegate {
public:
    static constexpr int kGetMessageTag = 0;
    static constexpr int kBindingAlertTag = 2;
    // The setting editWatch that opens the relation screen as the approval of a binding request.
    static constexpr int kApproveBindingMode = 4;

    explicit MessageRecordViewController(WatchArgument watch);
    ~MessageRecordViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void getMessage();
    void Refresh();
    void WebServiceGetCompleted(WebService& request) override;
    // A failed request ends a running pull-down, so that the next one asks again; the list stays.
    void WebServiceGetErrorError(WebService& request, const std::string& error) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;
    void showNext();
    void setviewinfo();

    const std::vector<MessageModel>& messageArray() const { return messageArray_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& rightBtn() const { return rightBtn_; }
    const std::shared_ptr<ui::kit::RefreshHeader>& refreshHeader() const { return refreshHeader_; }
    bool isShow() const { return isShow_; }

private:
    // The message of row r: the newest at the top.
    const MessageModel& messageAtRow(int row) const;
    bool isK4Watch() const;
    void storeList(const nlohmann::json& list);
    void reloadList();
    std::shared_ptr<WebServiceProtocol> asDelegate();

    DeviceModel deviceModel_;
    std::vector<MessageModel> messageArray_;
    MessageModel model_;
    // The binding request of the entry tapped last, which its alert's OK answers.
    std::optional<AssociationRequest> answering_;
    bool isShow_ = false;
    std::shared_ptr<ui::Button> rightBtn_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::kit::RefreshHeader> refreshHeader_;
    ui::MainThreadObservers observers_;
    ScreenWatch watch_;
};
