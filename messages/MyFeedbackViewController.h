#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "service/WebServiceProtocol.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace ui {
class Button;
}

// The account's earlier feedback with the operators' answers, newest first, fetched once when the
// view loads and kept in memory only. A delete asks the service ("DeleteFeedback") and removes the
// entry its request named once the service agrees, so a list changed meanwhile loses the right one.
// Every failed request shows "网络连接失败". Main thread only.
class MyFeedbackViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public WebServiceProtocol {
public:
    static constexpr int kGetFeedbackTag = 0;
    static constexpr int kDeleteFeedbackTag = 1;
    static constexpr double kRowHeight = 218; // the least; a longer entry's row grows
    static constexpr double kTopInset = 64;

    void viewDidLoad() override;
    void setviewinfo();
    void showNext();
    void loadData();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    // 218 points, more for an entry whose question or answer needs it.
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView,
                                                  const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;

    void WebServiceGetCompleted(WebService& request) override;
    void WebServiceGetErrorError(WebService& request, const std::string& error) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& rightBtn() const { return rightBtn_; }
    const std::vector<nlohmann::json>& conArray() const { return conArray_; }

private:
    // The entry row r shows: the last of the reply first.
    const nlohmann::json& entryOfRow(int row) const;

    std::vector<nlohmann::json> conArray_;
    bool isShow_ = false;
    std::shared_ptr<ui::Button> rightBtn_;
    std::shared_ptr<ui::TableView> tableView_;
};
