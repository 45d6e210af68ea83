#pragma once

#include "service/ServiceReply.h"

#include <cstdint>
#include <functional>

class WebService;
namespace ui {
class ViewController;
}

// The tag the map screens' address lookup is sent with (AddressLookup::kTag): the convention tells its
// "Code" 0 apart by it.
inline constexpr std::int64_t kAddressLookupTag = 1112;

// The one way every screen answers a finished request. A screen calls it first thing in its
// WebServiceGetCompleted, with the request, itself and its success branch (which picks its work by
// the request's tag):
//
//   void MyViewController::WebServiceGetCompleted(WebService& request) {
//       serviceReplyConvention(request, *this, [&](const ServiceReply& reply) {
//           if (request.tag() == kSaveTag) ...
//       });
//   }
//
// A screen that shows its own text when an address lookup finds nothing passes a lookup-failure
// handler as well; it runs for "Code" 0 on the lookup's tag (kAddressLookupTag, which AddressLookup
// sends with) instead of the return to the sign-in screen.
//
// - no text, an empty one, text that is no JSON or JSON that is no object: nothing happens;
// - "Code" 1: the success branch;
// - "Code" 0: a toast of "abnormal_login" for 3 s, then the screen's navigation stack pops, animated,
//   to its first (bottom-most) SignInScreen, the sign-in screen; without one, or for a screen no
//   longer in a stack, the toast is all;
// - any other "Code": a toast of the localised "Message" (shown unchanged when it is no key) for 2 s,
//   or nothing for a screen that passes Refusals::Quiet.
// Toasts stand 50 points above the bottom. Answers whether the text held a reply (an object), so that
// a screen can go on with what it does after every reply. Main thread, like the replies of the
// screens' requests.
using ServiceReplyHandler = std::function<void(const ServiceReply& reply)>;

enum class Refusals { Toasted, Quiet };

bool serviceReplyConvention(const WebService& request, ui::ViewController& screen,
                            const ServiceReplyHandler& success, const ServiceReplyHandler& lookupFailure = {},
                            Refusals refusals = Refusals::Toasted);

// Pops the screen's navigation stack, animated, to the first SignInScreen in it, from the bottom up;
// nothing when the stack holds none.
void returnToSignIn(ui::ViewController& screen);
