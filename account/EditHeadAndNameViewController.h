#pragma once

#include "account/ApprovalWait.h"
#include "account/RelationStep.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/MainThreadObservers.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "screenkit/AssociationRequest.h"
#include "screenkit/CloseOnTop.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "store/ContactModel.h"

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace ui {
class Button;
class Label;
class ScrollView;
} // namespace ui

// The screen on which the parent says who they are to the child (father, mother, four grandparents
// or a form of address of their own: a code 1 to 7 and a name), then takes the step its opener asked
// for: binding a watch ("LinkDevice"), approving another parent's request ("LinkDeviceConfirm"),
// changing a phone-book entry's relation ("EditRelation"), or handing the relation on to the contact
// screen. When the watch's administrator must approve first, it waits behind the overlay
// (ApprovalWait); after a binding it stores the account's watch list and leaves for the root
// container as resignType says. It is titled "edit_image_name" unless its opener gives it another
// title. Main thread only; failed requests are not reported.
//
// Any screen may be covered by another relation screen, and the poll rewrites NODeviceID while it is
// open, so each screen keeps what its opener handed it (RelationStep) from its construction: its
// step, the watch it works for (steps 0, 3, 4 and 100: a watch of the account, whose release closes
// it), the request it answers, the contact it edits. The choice stays the screen's own until "next"
// is tapped, which writes headType and Chenghu (the contact screen reads them then) and resignType;
// the screen leaves after its binding by the resignType its own "next" left. A screen whose request
// another relation screen answered meanwhile closes, since its "next" could only be refused.
class EditHeadAndNameViewController : public ui::ViewController,
                                      public WebServiceProtocol,
                                      public ui::TextFieldDelegate,
                                      public ui::AlertViewDelegate {
public:
    // Request tags.
    static constexpr int kLinkDeviceTag = 0;
    static constexpr int kEditRelationTag = 1;
    static constexpr int kGetDeviceListTag = 2;
    static constexpr int kLinkDeviceFirstTag = 3;
    static constexpr int kConfirmTag = 10;
    static constexpr int kConfirmPendingRowTag = 100;
    static constexpr int kApprovalPollTag = ApprovalWait::kPollTag;
    // The custom form of address is at most this many UTF-16 units.
    static constexpr std::size_t kCustomNameLimit = 8;
    static constexpr int kCustomTag = 6;

    struct Relation {
        const char* key;
        const char* normalImage;
        const char* chosenImage;
    };
    // By button tag (the code minus 1).
    static const std::array<Relation, 7> kRelations;

    // The step its opener hands it.
    explicit EditHeadAndNameViewController(RelationStep step);
    ~EditHeadAndNameViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void willMoveToParentViewController(ui::ViewController* parent) override;
    void touchesBegan(const ui::Touches& touches) override;

    void edit(ui::Button& button);
    void showNext();
    void getDeviceList();
    void setviewinfo();
    void textFiledEditChanged(ui::TextField& field);

    void WebServiceGetCompleted(WebService& request) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

    const std::shared_ptr<ui::Button>& relationButton(int tag) const { return buttons_.at(tag); }
    const std::shared_ptr<ui::Label>& relationLabel(int tag) const { return labels_.at(tag); }
    bool isWaitingForApproval() const { return wait_.isWaiting(); }
    int editWatch() const { return editWatch_; }
    const std::optional<AssociationRequest>& answeredRequest() const { return watch_.request(); }
    // The watch the screen works for (none for a binding).
    const ScreenWatch& watch() const { return watch_; }

private:
    void buildRelations();
    void choose(int tag);
    void askForCustomName();
    // The wait for the administrator; once approved, the watch list is fetched.
    void startWaiting();
    void handleSuccess(const WebService& request, const nlohmann::json& reply);
    void changeEditedRelation(const WebService& request);
    void answered();
    // Another relation screen's answer to the request: this one closes.
    void answeredElsewhere(const AssociationRequest& request);
    // Writes the choice for the screens that read it after "next", and resignType as the step says.
    void writeChoice();
    std::shared_ptr<WebServiceProtocol> asDelegate();

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::array<std::shared_ptr<ui::Button>, 7> buttons_;
    std::array<std::shared_ptr<ui::Label>, 7> labels_;
    std::shared_ptr<ui::AlertView> customAlert_;
    const int editWatch_;
    // editWatch 3: the phone-book entry being edited.
    std::optional<ContactModel> editedContact_;
    // The choice: the relation's code and its name; a custom name confirmed makes resignType 5.
    int headType_ = 1;
    std::string chenghu_;
    bool customNameConfirmed_ = false;
    // The resignType "next" left, by which the screen leaves after its binding.
    long long resignType_ = 0;
    // This screen's own answer was accepted: the announcement that follows is its own.
    bool answeredHere_ = false;
    ApprovalWait wait_;
    CloseOnTop closing_;
    ScreenWatch watch_;
    ui::MainThreadObservers observers_;
};
