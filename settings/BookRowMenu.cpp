/*
 * Maps a tapped phone-book row to what it opens by testing the rules in a fixed order and
 * returning on the first match.
 */
#include "settings/BookRowMenu.h"

#include "platform/core/Text.h"

BookRowMenu BookRowMenu::forRow(const ContactModel& row, long long user, long long administrator,
                                bool isShowPersonHead) {
    const long long type = core::leadingInteger(row.Type.value_or(""));
    const long long photo = core::leadingInteger(row.Photo.value_or(""));
    const long long object = core::leadingInteger(row.ObjectId.value_or(""));
    const auto menu = [](int tag, std::vector<std::string> buttons) {
        return BookRowMenu{Kind::Menu, tag, std::move(buttons)};
    };
    const auto withPicture = [isShowPersonHead](std::vector<std::string> buttons) {
        // With pictures enabled, "edit_photo" goes second, right after "edit_relat". The own-row
        // menu then becomes relation, photo, short number.
        if (isShowPersonHead)
            buttons.insert(buttons.begin() + 1, "edit_photo");
        return buttons;
    };
    // The pending row gets tag 100, which no menu tag uses.
    if (photo == kPendingRowPhoto)
        return {Kind::PendingRowAlert, 100, {}};
    // A type-1 row seen by the administrator also gets "del". Every other type-1 row falls to the
    // next rule.
    if (type == 1 && user == administrator)
        return menu(kPlainNumberAdminTag,
                    {"edit_relat", "edit_the_phone_number", "edit_the_cornet_the_family_number", "del"});
    if (type == 1)
        return menu(kPlainNumberTag,
                    {"edit_relat", "edit_the_phone_number", "edit_the_cornet_the_family_number"});
    // The own-row rule excludes the administrator, who falls to the type-2 rules below. Any other
    // combination, such as a non-administrator tapping another user's row, returns Nothing with
    // tag -1.
    if (object == user && object != administrator)
        return menu(kOwnRowTag, withPicture({"edit_relat", "edit_the_cornet_the_family_number"}));
    if (user == administrator && object == administrator && type == 2)
        return menu(kAdminOwnRowTag, withPicture({"edit_relat", "edit_the_cornet_the_family_number", "del"}));
    if (user == administrator && object != administrator && type == 2)
        return menu(kOtherUserTag, {"edit_relat", "edit_the_cornet_the_family_number", "del"});
    return {};
}
