#pragma once

namespace core {
class UserSettings;
}

namespace screenkit {

// Marks the account signed out and puts the settings on disk before the caller goes on: a start
// after a kill must never reopen the home screen of an account that was signed out. Set the other
// keys of the sign-out first, so that they reach the disk with it.
void saveSignedOut(core::UserSettings& settings);

} // namespace screenkit
