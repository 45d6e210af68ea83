#pragma once

#include "platform/ui/MainThreadObservers.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceModel.h"
#include "store/ShortMessageModel.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace ui {
class Button;
class Label;
} // namespace ui

// The short messages the SIM of the watch it is opened for received, and the fare and data queries
// sent to its operator (the answer comes back later as one more received message, announced by
// refreshSMS). The list lives in short_message so that it shows at once on the next visit. Deleting
// a row is local: a received message by its DeviceSMSID, a query by this watch's query rows with its
// time. Opened by the root container on showWatchPhone; the operator settings open
// EditPhoneViewController for the same watch, whose record the list reads again at each appearance,
// so that codes saved there count at once. Main thread only; refreshSMS, posted on the home poll's
// thread, reaches it there.
class WatchPhoneViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public WebServiceProtocol {
public:
    static constexpr int kSaveDeviceSmsTag = 0;
    static constexpr int kGetDeviceSmsTag = 1000;
    static constexpr double kTopInset = 64;
    static constexpr double kQueryButtonHeight = 50;
    static constexpr double kSettingsRowHeight = 40;
    static constexpr double kQueryRowHeight = 121;
    // The query buttons' tags: the fare's is not zero.
    static constexpr int kDataQueryTag = 0;
    static constexpr int kFareQueryTag = 1;

    explicit WatchPhoneViewController(WatchArgument watch);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void setviewinfo();
    void getLoad();
    void refreshSMS();
    void checkLiuLiang(int senderTag);
    void showNext();
    void editList();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;

    void WebServiceGetCompleted(WebService& request) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& chahuafei() const { return chahuafei_; }
    const std::shared_ptr<ui::Button>& chaliuliang() const { return chaliuliang_; }
    const std::shared_ptr<ui::Button>& rightBtn() const { return rightBtn_; }
    const std::shared_ptr<ui::Button>& editButton() const { return editButton_; }
    const std::vector<ShortMessageModel>& shortMessage() const { return shortMessage_; }
    // The text of a query row as the list shows it.
    std::string queryText(const ShortMessageModel& row) const;

private:
    std::shared_ptr<ui::Button> makeQueryButton(const ui::Rect& frame, int tag, const std::string& captionKey,
                                                std::shared_ptr<ui::Label>& caption);
    void readStore();
    void addQueryRow();
    void storeShortMessages(const nlohmann::json& list);

    ui::MainThreadObservers observers_;
    DeviceModel deviceModel_;
    std::vector<ShortMessageModel> shortMessage_;
    bool isShow_ = false;
    std::shared_ptr<ui::Button> rightBtn_;
    std::shared_ptr<ui::Button> editButton_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Button> chaliuliang_, chahuafei_;
    std::shared_ptr<ui::Label> chaliuliang_Label_, chahuafei_Label_;
    ScreenWatch watch_;
};
