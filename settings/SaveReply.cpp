/*
 * Turns a save reply into the screen's response, either the caller's work, a return to sign-in, or
 * a failure toast, each chosen by the reply's code.
 */
#include "settings/SaveReply.h"

#include "platform/core/Localization.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/ServiceReply.h"

namespace {
constexpr double kToastOffset = 50;
}

void answerSaveReply(ui::ViewController& screen, const ServiceReply& reply,
                     const std::function<void()>& saved) {
    if (reply.code == ServiceReply::kSuccess)
        saved();
    else if (reply.code == ServiceReply::kSignInInvalid)
        returnToSignIn(screen);
    else
        ui::kit::Toast::show(core::localized("save_fail"), 3.0, kToastOffset);
    // This toast follows every branch, success included, whenever the reply carries a message.
    if (!reply.message.empty())
        ui::kit::Toast::show(reply.shownMessage(), 2.0, kToastOffset);
}
