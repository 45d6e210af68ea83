#pragma once

#include <nlohmann/json_fwd.hpp>

// The account's settings from a reply that signs it in ("Login", or "Register" for a new account):
// LoginId, UserId, UserType (the reply's key ends in a blank), Name, and the three notification
// switches as "1" when the reply says "True", else "0". Main thread, like the screens that call it.
void storeSignInSettings(const nlohmann::json& reply);
