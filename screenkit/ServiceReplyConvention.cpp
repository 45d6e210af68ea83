/*
 * Parses a finished request's reply and branches on its code. Code 1 runs the success handler.
 * Code 0 returns the screen to sign-in, or runs the lookup-failure handler on the address lookup's
 * tag. Any other code toasts the refusal unless the screen passed Refusals::Quiet.
 */
#include "screenkit/ServiceReplyConvention.h"

#include "platform/core/Localization.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/SignInScreen.h"
#include "service/WebService.h"

namespace {

constexpr double kToastOffset = 50;
constexpr double kSignInToastSeconds = 3.0;
constexpr double kMessageToastSeconds = 2.0;

} // namespace

bool serviceReplyConvention(const WebService& request, ui::ViewController& screen,
                            const ServiceReplyHandler& success, const ServiceReplyHandler& lookupFailure,
                            Refusals refusals) {
    const auto reply = ServiceReply::read(request.soapResults());
    // Text holding no reply leaves everything untouched, and the caller sees false.
    if (!reply)
        return false;
    switch (reply->code) {
    case ServiceReply::kSuccess:
        if (success)
            success(*reply);
        break;
    case ServiceReply::kSignInInvalid:
        // Only the lookup's tag together with a given handler turns this code away from the
        // sign-in path.
        if (lookupFailure && request.tag() == kAddressLookupTag) {
            lookupFailure(*reply);
            break;
        }
        ui::kit::Toast::show(core::localized("abnormal_login"), kSignInToastSeconds, kToastOffset);
        returnToSignIn(screen);
        break;
    default:
        if (refusals == Refusals::Toasted)
            ui::kit::Toast::show(reply->shownMessage(), kMessageToastSeconds, kToastOffset);
        break;
    }
    return true;
}

void returnToSignIn(ui::ViewController& screen) {
    // A screen outside a navigation stack has nowhere to pop to.
    if (const auto navigation = screen.navigationController())
        navigation->popToFirst<SignInScreen>(true);
}
