#pragma once

#include "store/ContactModel.h"

#include <string>
#include <vector>

// What a tap on a phone-book row opens, decided from the row, the user and the watch's
// administrator (all compared as integers): a menu (its tag and the localisation keys of its
// buttons, in order), the alert of the pending association row, or nothing.
struct BookRowMenu {
    enum class Kind { Nothing, Menu, PendingRowAlert };

    static constexpr int kPlainNumberAdminTag = 5;
    static constexpr int kPlainNumberTag = 0;
    static constexpr int kOwnRowTag = 1;
    static constexpr int kPhotoSourceTag = 2;
    static constexpr int kAdminOwnRowTag = 3;
    static constexpr int kOtherUserTag = 4;
    // The photo number of the pending association row.
    static constexpr long long kPendingRowPhoto = 8;

    Kind kind = Kind::Nothing;
    int tag = -1;
    std::vector<std::string> buttons;

    // The pending row is told first, so that no menu ever acts on it; a row meeting several menu
    // rules gets the first that it meets.
    static BookRowMenu forRow(const ContactModel& row, long long user, long long administrator,
                              bool isShowPersonHead);
};
