/*
 * Lets the parent pick their relation to a watch, one of the fixed relations or a custom name, and
 * carries that choice into the flow that opened the screen. That flow is registering a contact,
 * linking a watch, editing a contact's relation, or confirming another user's association request.
 * editWatch_ selects the flow in showNext, and each request's tag selects how
 * WebServiceGetCompleted handles its reply. A code 2 reply starts a polling wait that fetches the
 * device list again. The choice lives in chenghu_ and headType_ and is written to the shared user
 * settings before any next step. watch_, wait_ and closing_ tie the screen to its watch's
 * lifetime, the poll and leaving the stack.
 */
#include "account/EditHeadAndNameViewController.h"

#include "account/BindingCompletion.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "screenkit/AccountForm.h"
#include "screenkit/AssociationRequests.h"
#include "screenkit/PendingAssociationRow.h"
#include "screenkit/SentParameter.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "settings/AddNameViewController.h"
#include "shell/NotificationStream.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"
#include "widgets/TextLengthLimit.h"

#include <nlohmann/json.hpp>

namespace {

// Relation buttons are 70 square, three to a row, each centred in its column.
constexpr double kButtonSide = 70;
constexpr int kColumns = 3;
// Below the status and navigation bars, which the screen's view lies beneath.
constexpr double kTop = 64 + 30;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

} // namespace

// Ordered by tag: a button's tag indexes this table, and headType_ is that tag plus one.
const std::array<EditHeadAndNameViewController::Relation, 7> EditHeadAndNameViewController::kRelations = {{
    {"father", "father_normal", "father_pressed"},
    {"mother", "mother_normal", "mother_pressed"},
    {"grandpa", "grandpa_normal", "grandpa_pressed"},
    {"grandma", "grandma_normal", "grandma_pressed"},
    {"grandfather", "grandfather_normal", "grandfather_pressed"},
    {"grandmother", "grandmother_normal", "grandmother_pressed"},
    {"custom", "custom_normal", "custom_pressed"},
}};

// chenghu_ starts as the first relation's localized name, matching the choice(0) that viewDidLoad
// makes.
EditHeadAndNameViewController::EditHeadAndNameViewController(RelationStep step)
    : editWatch_(step.editWatch), editedContact_(std::move(step.contact)),
      chenghu_(core::localized(kRelations[0].key)), watch_(*this, std::move(step.watch)) {
    // Its title, whoever opens it: an opener with a title of its own sets it after this.
    setTitle(core::localized("edit_image_name"));
}

EditHeadAndNameViewController::~EditHeadAndNameViewController() {
    core::NotificationCenter::shared().removeObserver(this);
}

std::shared_ptr<WebServiceProtocol> EditHeadAndNameViewController::asDelegate() {
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

void EditHeadAndNameViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    setAutomaticallyAdjustsScrollViewInsets(false);
    ScreenNavigationBar::apply(*this);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    // The right button holds the screen weakly, so it does not keep a popped screen alive.
    ScreenNavigationBar::setRightButton(*this, "下一步", [weakSelf] {
        if (const auto self = std::static_pointer_cast<EditHeadAndNameViewController>(weakSelf.lock()))
            self->showNext();
    });
    buildRelations();
    // Preselects the first relation, so "next" with no tap sends headType 1 and that relation's
    // name.
    choose(0);
    // Once the watch it works for is released, a wait for an approval has nothing to wait for.
    watch_.follow(*this, [this] { wait_.stop(); });
    // Only a screen confirming a request listens for that request being answered elsewhere.
    if (watch_.request()) {
        observers_.observe<EditHeadAndNameViewController>(
            std::static_pointer_cast<EditHeadAndNameViewController>(shared_from_this()),
            AssociationRequests::kAnswered,
            [](EditHeadAndNameViewController& screen, const core::Notification& post) {
                // Posts whose object is not an AssociationRequest are ignored.
                if (const auto* request = std::any_cast<AssociationRequest>(&post.object))
                    screen.answeredElsewhere(*request);
            });
    }
}

void EditHeadAndNameViewController::buildRelations() {
    scrollView_ = std::make_shared<ui::ScrollView>(view()->bounds());
    scrollView_->setContentSize({320, 500});
    view()->addSubview(scrollView_);
    const auto self = std::static_pointer_cast<EditHeadAndNameViewController>(shared_from_this());
    const double columnWidth = view()->bounds().width() / kColumns;
    for (int tag = 0; tag < static_cast<int>(kRelations.size()); ++tag) {
        // Worked: a 375-wide view gives columns of 125. Tag 4 is column 1, row 1, so x = 125 +
        // 27.5 = 152.5 and y = 94 + 120 = 214.
        const double x = (tag % kColumns) * columnWidth + (columnWidth - kButtonSide) / 2;
        const double y = kTop + (tag / kColumns) * 120.0;
        auto button = std::make_shared<ui::Button>(ui::Rect(x, y, kButtonSide, kButtonSide));
        button->setTag(tag);
        button->setBackgroundImage(gfx::Image::named(kRelations[tag].normalImage));
        button->addTarget(self, &EditHeadAndNameViewController::edit, ui::ControlEventTouchUpInside);
        auto label = std::make_shared<ui::Label>(
            ui::Rect((tag % kColumns) * columnWidth, y + kButtonSide + 6, columnWidth, 20));
        label->setText(core::localized(kRelations[tag].key));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setFont(gfx::Font::systemFont(14));
        scrollView_->addSubview(button);
        scrollView_->addSubview(label);
        buttons_[tag] = std::move(button);
        labels_[tag] = std::move(label);
    }
}

void EditHeadAndNameViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
}

void EditHeadAndNameViewController::willMoveToParentViewController(ui::ViewController* parent) {
    // Leaving the stack ends the wait: no more polls.
    if (!parent)
        wait_.stop();
}

void EditHeadAndNameViewController::touchesBegan(const ui::Touches&) {
    view()->endEditing(true);
}

bool EditHeadAndNameViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void EditHeadAndNameViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
    closing_.screenDidAppear(*this);
}

void EditHeadAndNameViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void EditHeadAndNameViewController::choose(int tag) {
    // Every button is redrawn, so only the chosen one shows its pressed image.
    for (int other = 0; other < static_cast<int>(buttons_.size()); ++other) {
        const Relation& relation = kRelations[other];
        buttons_[other]->setBackgroundImage(
            gfx::Image::named(other == tag ? relation.chosenImage : relation.normalImage));
    }
    // headType_ is 1-based and is set even for the custom relation. For that relation chenghu_
    // keeps its previous value until the alert's OK replaces it.
    headType_ = tag + 1;
    if (tag == kCustomTag) {
        askForCustomName();
        return;
    }
    chenghu_ = labels_[tag]->text();
}

void EditHeadAndNameViewController::edit(ui::Button& button) {
    // Tags outside the table are ignored.
    if (button.tag() >= 0 && button.tag() < static_cast<int>(buttons_.size()))
        choose(button.tag());
}

void EditHeadAndNameViewController::askForCustomName() {
    // A new alert on each custom choice; alertViewClickedButtonAtIndex answers only the latest
    // one.
    customAlert_ = std::make_shared<ui::AlertView>(
        core::localized("edit_name"), "",
        std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()), core::localized("cancel"),
        std::vector<std::string>{core::localized("OK")});
    customAlert_->setAlertViewStyle(ui::AlertViewStyle::PlainTextInput);
    if (const auto field = customAlert_->textFieldAtIndex(0)) {
        field->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
        // The alert's text is cut to kCustomNameLimit UTF-16 units as it changes.
        TextLengthLimit::observeTextChanges(
            weak_from_this(), field, [weak = weak_from_this()](ui::TextField& shown) {
                if (const auto self = std::static_pointer_cast<EditHeadAndNameViewController>(weak.lock()))
                    self->textFiledEditChanged(shown);
            });
    }
    customAlert_->show();
}

void EditHeadAndNameViewController::textFiledEditChanged(ui::TextField& field) {
    TextLengthLimit::cutToLength(field, kCustomNameLimit);
}

void EditHeadAndNameViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    if (&alertView != customAlert_.get())
        return;
    // Drops the observations registered under this screen on either button, before the index is
    // checked.
    core::NotificationCenter::shared().removeObserver(this);
    // Index 1 is OK. Cancel keeps the earlier name and leaves customNameConfirmed_ as it was.
    if (buttonIndex != 1)
        return;
    const auto field = alertView.textFieldAtIndex(0);
    // Cut again so the kept name is within the limit; an empty name falls back to the localized
    // custom label.
    const std::string name = field ? core::utf16Prefix(field->text(), kCustomNameLimit) : std::string();
    chenghu_ = name.empty() ? core::localized("custom") : name;
    labels_[kCustomTag]->setText(chenghu_);
    customNameConfirmed_ = true;
}

void EditHeadAndNameViewController::writeChoice() {
    // The choice goes into the shared settings before any push or request.
    defaults().set("headType", headType_);
    defaults().set("Chenghu", chenghu_);
    // A confirmed custom name sets resignType 5, but the switch below overwrites it for editWatch_
    // 0, 1 and 2.
    if (customNameConfirmed_)
        defaults().set("resignType", 5);
    switch (editWatch_) {
    case 0:
        defaults().set("resignType", 5);
        break;
    case 1:
        defaults().set("resignType", 0);
        break;
    case 2:
        defaults().set("resignType", 1);
        break;
    default:
        break;
    }
    // Read back from the settings, so for flows the switch skips, resignType_ is whatever was
    // stored before.
    resignType_ = defaults().integer("resignType");
}

void EditHeadAndNameViewController::showNext() {
    writeChoice();
    // The photo sent is the relation's number, for example "3" for the third relation.
    const std::string photo = std::to_string(headType_);
    const std::string& name = chenghu_;
    switch (editWatch_) {
    case 0: {
        auto contact = std::make_shared<AddNameViewController>(watch_.argument());
        contact->setTitle(core::localized("contant_phone"));
        if (const auto navigation = navigationController())
            navigation->pushViewController(contact, true);
        break;
    }
    case 1:
        // Flows 1 and 2 send the same request and differ only in the tag, which handleSuccess
        // treats alike.
        ServiceActions::linkDeviceWithRelation(photo, name, defaults().string("bindNumber"),
                                               ServiceActions::LanguageSource::Phone)
            .send(asDelegate(), kLinkDeviceTag);
        break;
    case 2:
        ServiceActions::linkDeviceWithRelation(photo, name, defaults().string("bindNumber"),
                                               ServiceActions::LanguageSource::Phone)
            .send(asDelegate(), kLinkDeviceFirstTag);
        break;
    case 3:
        // Without an edited contact nothing is sent.
        if (editedContact_)
            watch_.send(ServiceActions::editRelation(name, photo, editedContact_->DeviceContactId),
                        asDelegate(), kEditRelationTag);
        break;
    case 4:
    // 4 and 100 send the same confirmation; only the tag differs, and handleSuccess handles both
    // alike.
    case 100:
        if (const auto& request = watch_.request())
            watch_.send(ServiceActions::linkDeviceConfirm(watch_.named(), request->requesterId, name, photo),
                        asDelegate(), editWatch_ == 4 ? kConfirmTag : kConfirmPendingRowTag);
        break;
    default:
        break;
    }
}

void EditHeadAndNameViewController::getDeviceList() {
    ServiceActions::getDeviceList().send(asDelegate(), kGetDeviceListTag);
}

void EditHeadAndNameViewController::WebServiceGetCompleted(WebService& request) {
    // A reply that cannot be read is dropped without a message.
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    // Code 1 is success and code 2 starts the approval wait. Code 0 stops any wait and returns to
    // sign-in. Other codes only show the message.
    switch (reply->code) {
    case 1:
        handleSuccess(request, reply->object);
        break;
    case 2:
        startWaiting();
        break;
    case 0:
        wait_.stop();
        returnToSignIn(*this);
        break;
    default:
        break;
    }
    // The service's message is shown whatever the code.
    if (!reply->message.empty())
        AccountForm::toastMessage(*reply);
}

void EditHeadAndNameViewController::startWaiting() {
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Each poll fetches the device list again; once the screen is released the poll does nothing.
    wait_.start(view(), asDelegate(), [weak] {
        if (const auto self = std::static_pointer_cast<EditHeadAndNameViewController>(weak.lock()))
            self->getDeviceList();
    });
}

void EditHeadAndNameViewController::handleSuccess(const WebService& request, const nlohmann::json& reply) {
    switch (request.tag()) {
    case kLinkDeviceTag:
    case kLinkDeviceFirstTag:
        getDeviceList();
        break;
    case kGetDeviceListTag:
        // The device list, fetched after a link or by a poll, replaces the stored watches before
        // leaving for the root.
        BindingCompletion::storeWatchList(reply, BindingCompletion::CurrentWatch::FirstListedIfNone);
        BindingCompletion::leaveForRootContainer(*this, closing_, resignType_);
        break;
    case kEditRelationTag:
        changeEditedRelation(request);
        closing_.pop(*this);
        break;
    case kConfirmTag:
    case kConfirmPendingRowTag:
        answered();
        closing_.pop(*this);
        break;
    case kApprovalPollTag:
        NotificationStream::fromApprovalWait(reply);
        break;
    default:
        break;
    }
}

void EditHeadAndNameViewController::changeEditedRelation(const WebService& request) {
    if (!editedContact_)
        return;
    // What the accepted request sent, whatever another relation screen has written since.
    DataManager& manager = DataManager::shareInstance();
    manager.updataCONTACTSQLAndTypeAndValueAndDeviceConID(
        "contact_tal", "Photo", sentParameter(request, "photo"), editedContact_->DeviceContactId);
    manager.updataCONTACTSQLAndTypeAndValueAndDeviceConID(
        "contact_tal", "Relationship", sentParameter(request, "name"), editedContact_->DeviceContactId);
}

void EditHeadAndNameViewController::answered() {
    const auto& request = watch_.request();
    if (!request)
        return;
    // The local pending row goes first. answeredHere_ is set before the answer is announced, so
    // answeredElsewhere ignores this screen's own answer.
    PendingAssociationRow::remove(DataManager::shareInstance(), *request);
    answeredHere_ = true;
    AssociationRequests::answer(*request);
    // The approved watch's phone book, whichever watch the shared settings name by now.
    core::NotificationCenter::shared().post("refreshBook", watch_.deviceId().value_or(""));
}

void EditHeadAndNameViewController::answeredElsewhere(const AssociationRequest& request) {
    const auto& mine = watch_.request();
    // Only another answer to this same request closes this screen, stopping its wait first.
    if (answeredHere_ || !mine || !mine->isSameAs(request))
        return;
    wait_.stop();
    closing_.pop(*this);
}
