#pragma once

// What the sign-in screen is to the screens above it: the place a "Code" 0 reply returns to. The
// sign-in screen derives from it, so that returnToSignIn finds it in a navigation stack without the
// shared pieces knowing the account's screens.
class SignInScreen {
public:
    virtual ~SignInScreen() = default;
};
