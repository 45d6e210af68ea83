#pragma once

#include "platform/ui/MainThreadObservers.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "store/DeviceModel.h"

#include <memory>
#include <vector>

// The watches bound to the account, as the local store holds them; choosing one makes it the current
// watch (binnumber, with its time zone and language), posts changeHeadImage and closes the screen.
// A watch the account releases meanwhile leaves the list, so that it cannot be chosen.
// Sends no request. Main thread only.
class BabySelectViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 76;
    static constexpr double kTopInset = 64;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setviewinfo();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    // The shown list: the stored watches in store order, each row left out whose device id (as an
    // integer) equals that of the row just before it.
    const std::vector<DeviceModel>& addd() const { return addd_; }
    static std::vector<DeviceModel> shownWatches(const std::vector<DeviceModel>& stored);

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::vector<DeviceModel> addd_;
    ui::MainThreadObservers observers_;
};
