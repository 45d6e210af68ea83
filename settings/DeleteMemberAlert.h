#pragma once

#include <functional>
#include <string>

// Asks whether to delete a member of the watch's phone book or friends: "delete_members" over the
// member's name and number, "cancel" and "OK"; `confirmed` runs on "OK". Main thread only.
void confirmMemberDelete(const std::string& name, const std::string& phone, std::function<void()> confirmed);
