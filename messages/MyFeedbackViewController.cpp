/*
 * Fetches the account's feedback once when the view loads. The objects found under the reply's
 * "Arr" go into conArray_ and fill a table of MyFeedbackTableViewCell rows; the rows read the
 * array backwards. Replies are told apart by tag. A kGetFeedbackTag reply rebuilds the whole list.
 * A kDeleteFeedbackTag reply removes the entries whose FeedbackID matches the id read back from
 * the request. A reply whose code is not success is toasted through AccountForm and leaves the
 * list as it was.
 */
#include "messages/MyFeedbackViewController.h"

#include "messages/MyFeedbackTableViewCell.h"
#include "platform/core/Localization.h"
#include "platform/net/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/AccountForm.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "widgets/ScreenNavigationBar.h"

#include <algorithm>

namespace {

constexpr double kToastOffset = 50;
constexpr const char* kEdit = "编辑";
constexpr const char* kDone = "完成";

// When jsonText has no value the result is an empty string, so labels and id comparisons never see
// an empty optional.
std::string entryText(const nlohmann::json& entry, const char* key) { return net::jsonText(entry, key).value_or(""); }

// The id a "DeleteFeedback" request named.
std::string deletedId(const WebService& request) {
    // Reads the id back from the request's own parameters rather than from screen state, so each
    // delete reply prunes the entry it was sent for. Without that parameter the result is the
    // empty string.
    for (const auto& parameter : request.webServiceParameter()) {
        if (parameter.key() == "feebackId")
            return parameter.value().value_or("");
    }
    return "";
}

} // namespace

void MyFeedbackViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    ScreenNavigationBar::apply(*this);
    setAutomaticallyAdjustsScrollViewInsets(false);
    // shared_from_this requires the controller to be owned by a shared_ptr before viewDidLoad
    // runs.
    const auto self = std::static_pointer_cast<MyFeedbackViewController>(shared_from_this());
    // The weak capture keeps the button's action from holding the screen alive.
    rightBtn_ = ScreenNavigationBar::setRightButton(*this, kEdit, [weak = std::weak_ptr(self)] {
        if (const auto screen = weak.lock())
            screen->showNext();
    });
    // The request goes out before tableView_ exists, and the reply handler reloads tableView_. The
    // reply therefore has to arrive after viewDidLoad returns.
    loadData();
    const ui::Rect bounds = view()->bounds();
    // Automatic insets are off, so the table itself starts 64 points down and is that much shorter
    // than the view.
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, kTopInset, bounds.width(), bounds.height() - kTopInset));
    // 218 is only the fallback; heightForRowAtIndexPath gives each row its own height.
    tableView_->setRowHeight(kRowHeight);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
}

void MyFeedbackViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void MyFeedbackViewController::showNext() {
    // The button title follows the editing state: "完成" while editing, "编辑" otherwise.
    isShow_ = !isShow_;
    tableView_->setEditing(isShow_, true);
    rightBtn_->setTitle(isShow_ ? kDone : kEdit);
}

void MyFeedbackViewController::loadData() {
    ServiceActions::getFeedback().send(std::static_pointer_cast<MyFeedbackViewController>(shared_from_this()),
                                       kGetFeedbackTag);
}

int MyFeedbackViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(conArray_.size()); }

const nlohmann::json& MyFeedbackViewController::entryOfRow(int row) const {
    // Row 0 is the last element: with three entries, row 0 reads index 2 and row 2 reads index 0.
    // A row outside the array makes at() throw instead of reading past the end.
    return conArray_.at(conArray_.size() - 1 - static_cast<std::size_t>(row));
}

std::optional<double> MyFeedbackViewController::heightForRowAtIndexPath(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
    const nlohmann::json& entry = entryOfRow(indexPath.row);
    // Measures the same two texts the cell will show, at the table's current width, so the row
    // height matches the cell's own layout.
    return std::max(kRowHeight, MyFeedbackTableViewCell::heightFor(entryText(entry, "QuestionContent"),
                                                                   entryText(entry, "AnswerContent"),
                                                                   tableView.bounds().width()));
}

std::shared_ptr<ui::TableViewCell> MyFeedbackViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  const ui::IndexPath& indexPath) {
    // A dequeued cell of another type fails the cast, and a new feedback cell is made in its
    // place.
    auto cell = std::dynamic_pointer_cast<MyFeedbackTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(MyFeedbackTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<MyFeedbackTableViewCell>();
    const nlohmann::json& entry = entryOfRow(indexPath.row);
    cell->problemLabel()->setText(entryText(entry, "QuestionContent"));
    cell->problemTimeLabel()->setText(entryText(entry, "CreateTime"));
    cell->answerLabel()->setText(entryText(entry, "AnswerContent"));
    cell->answerTimeLabel()->setText(entryText(entry, "HandleTime"));
    cell->setNeedsLayout(); // a reused cell of the same height still fits its new texts
    return cell;
}

void MyFeedbackViewController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                  const ui::IndexPath& indexPath) {
    // Only the delete style with a row inside the array sends anything. The row stays in the table
    // until the service's reply removes it.
    if (style != ui::TableViewCellEditingStyle::Delete || indexPath.row < 0 ||
        static_cast<std::size_t>(indexPath.row) >= conArray_.size())
        return;
    const nlohmann::json& entry = entryOfRow(indexPath.row);
    ServiceActions::deleteFeedback(entryText(entry, "FeedbackID"))
        .send(std::static_pointer_cast<MyFeedbackViewController>(shared_from_this()), kDeleteFeedbackTag);
}

void MyFeedbackViewController::WebServiceGetCompleted(WebService& request) {
    const auto reply = ServiceReply::read(request.soapResults());
    // A reply that cannot be read is dropped without a toast.
    if (!reply)
        return;
    if (reply->code != ServiceReply::kSuccess) {
        AccountForm::toastMessage(*reply);
        return;
    }
    if (request.tag() == kGetFeedbackTag) {
        // The list is cleared before it is refilled, so a reload replaces the entries instead of
        // adding to them.
        conArray_.clear();
        const auto list = reply->object.find("Arr");
        if (list != reply->object.end() && list->is_array()) {
            for (const auto& entry : *list) {
                // Only objects are kept, so entryText always reads from an object.
                if (entry.is_object())
                    conArray_.push_back(entry);
            }
        }
        // The table is still reloaded when the list is empty, so old rows disappear behind the
        // "暂无数据" toast.
        if (conArray_.empty())
            ui::kit::Toast::show("暂无数据", 1.0, kToastOffset);
        tableView_->reloadData();
    } else if (request.tag() == kDeleteFeedbackTag) {
        const std::string id = deletedId(request);
        // Every entry with that id is removed. An empty id matches the entries whose FeedbackID is
        // missing or empty.
        std::erase_if(conArray_, [&](const nlohmann::json& entry) { return entryText(entry, "FeedbackID") == id; });
        // The toast is shown even when no entry matched.
        ui::kit::Toast::show("删除成功", 2.0, kToastOffset);
        tableView_->reloadData();
    }
}

void MyFeedbackViewController::WebServiceGetErrorError(WebService&, const std::string&) {
    // Every failure shows the same toast and leaves the list and any editing state as they were.
    ui::kit::Toast::show(core::localized("网络连接失败"), 3.0, kToastOffset);
}
