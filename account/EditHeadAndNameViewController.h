#pragma once

#include "account/ApprovalWait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "service/WebServiceProtocol.h"
#include "store/ContactModel.h"
#include "widgets/CloseOnTop.h"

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
// or a form of address of their own: headType 1 to 7 and Chenghu in the user settings), then takes
// the step its opener asked for in editWatch: binding a watch ("LinkDevice"), approving another
// parent's request ("LinkDeviceConfirm"), changing a phone-book entry's relation ("EditRelation"), or
// handing the relation on to the contact screen. When the watch's administrator must approve first,
// it waits behind the overlay (ApprovalWait); after a binding it stores the account's watch list and
// leaves for the root container as resignType says. It is titled "edit_image_name" unless its opener
// gives it another title. Main thread only; failed requests are not reported.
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

    EditHeadAndNameViewController();
    ~EditHeadAndNameViewController() override;

    // An association request about to be answered (editWatch 4): the opener of an alert that asked
    // about it writes it to NODeviceID and NOUseID just before it makes the screen, which takes them
    // then, since a poll entry may have named another watch while the alert was shown.
    static void prepareToAnswer(const std::string& deviceId, const std::string& requesterId);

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

private:
    void buildRelations();
    void choose(int tag);
    void askForCustomName();
    // The wait for the administrator; once approved, the watch list is fetched.
    void startWaiting();
    void handleSuccess(int tag, const nlohmann::json& reply);
    void changeEditedRelation();
    void removePendingRow();
    std::shared_ptr<WebServiceProtocol> asDelegate();

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::array<std::shared_ptr<ui::Button>, 7> buttons_;
    std::array<std::shared_ptr<ui::Label>, 7> labels_;
    std::shared_ptr<ui::AlertView> customAlert_;
    // editWatch 3: the current watch's phone-book entry being edited, when selectIndex names one.
    std::optional<ContactModel> editedContact_;
    // editWatch 4 and 100: the association request answered (NODeviceID and NOUseID as the opener
    // left them just before it made the screen), so that an entry for another watch that a poll
    // writes meanwhile cannot send the confirmation for that watch.
    std::optional<std::string> requestedWatch_, requestingUser_;
    ApprovalWait wait_;
    CloseOnTop closing_;
};
