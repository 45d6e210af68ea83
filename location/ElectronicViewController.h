#pragma once

#include "location/GeoFenceRecord.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {
class Button;
class Label;
class Switch;
} // namespace ui

// The geofences of the watch it is opened for, as the service keeps them (nothing is stored locally): one row
// per fence with its name and alarm mode, fetched on every appearance. A row opens the edit panel, which
// renames the fence, switches its alarms and the fence itself and saves, deletes it, or opens it in
// the editor on the map; the bar's button opens the editor for a new fence. The panel acts on the
// fence it was opened for, kept as it was, whatever a refresh does to the rows meanwhile. Main thread
// only; failed requests are not reported.
class ElectronicViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::TextFieldDelegate,
                                 public WebServiceProtocol {
public:
    static constexpr int kListTag = 0;
    static constexpr int kSaveTag = 1;
    static constexpr int kDeleteTag = 2;
    static constexpr double kRowHeight = 55;

    explicit ElectronicViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {}

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void touchesBegan(const ui::Touches& touches) override;

    void loadData();
    void confirm();
    void deleAction();
    void cacelAction();
    void lookEle();
    void showNext();
    void setviewinfo();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;
    void WebServiceGetCompleted(WebService& request) override;

    const std::vector<GeoFenceRecord>& nameArr() const { return nameArr_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<ui::TextField>& nameText() const { return nameText_; }
    const std::shared_ptr<ui::Switch>& swip1() const { return swip1_; }
    const std::shared_ptr<ui::Switch>& swip2() const { return swip2_; }
    const std::shared_ptr<ui::Switch>& swip3() const { return swip3_; }
    const std::shared_ptr<ui::Button>& addButton() const { return addBtn_; }

private:
    void buildPanel();
    void hidePanel();
    std::shared_ptr<WebServiceProtocol> asDelegate();

    ScreenWatch watch_;
    std::vector<GeoFenceRecord> nameArr_;
    // The fence the panel was opened for.
    std::optional<GeoFenceRecord> selected_;
    std::shared_ptr<ui::Button> addBtn_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> shade_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::TextField> nameText_;
    std::shared_ptr<ui::Switch> swip1_;
    std::shared_ptr<ui::Switch> swip2_;
    std::shared_ptr<ui::Switch> swip3_;
};
