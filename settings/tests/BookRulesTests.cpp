/*
 * Table tests of three phone-book rules with no screen. The first is which action menu, tag and
 * button keys a tapped contact row gets. The second is which refusal key a typed phone number or
 * short number gets. The third is how a chosen picture becomes the fifty-point round head image
 * and its PNG. BookRowMenu::forRow takes the row, the signed-in user's id, the administrator's id
 * and whether the picture button may be offered.
 */
#include "platform/core/Text.h"
#include "settings/BookNumberInput.h"
#include "settings/BookRowMenu.h"
#include "settings/ContactPicture.h"

#include <gtest/gtest.h>

namespace {

using Kind = BookRowMenu::Kind;

// Builds a contact row from the three fields the menu rule reads: Type, Photo and ObjectId.
ContactModel row(const char* type, const char* photo, const char* objectId) {
    ContactModel contact;
    contact.Type = type;
    contact.Photo = photo;
    contact.ObjectId = objectId;
    return contact;
}

TEST(BookRowMenu, TapRules) {
    struct Case {
        const char* name;
        long long user, administrator;
        ContactModel contact;
        bool pictures;
        Kind kind;
        int tag;
        std::vector<std::string> buttons;
    };
    const std::vector<std::string> plainAdmin{"edit_relat", "edit_the_phone_number",
                                              "edit_the_cornet_the_family_number", "del"};
    const std::vector<std::string> plain{"edit_relat", "edit_the_phone_number",
                                         "edit_the_cornet_the_family_number"};
    // As the case names tell, Type 1 rows are plain numbers, Type 2 user rows and Type 3 watches,
    // and an ObjectId equal to the user marks the user's own row.
    const Case cases[] = {
        {"plain number, administrator", 1001, 1001, row("1", "1", ""), false, Kind::Menu, 5, plainAdmin},
        {"plain number, other user", 1002, 1001, row("1", "2", ""), false, Kind::Menu, 0, plain},
        {"plain number that is the user's own", 1002, 1001, row("1", "2", "1002"), true, Kind::Menu, 0,
         plain},
        {"own row, pictures",
         1002,
         1001,
         row("2", "2", "1002"),
         true,
         Kind::Menu,
         1,
         {"edit_relat", "edit_photo", "edit_the_cornet_the_family_number"}},
        {"own row, no pictures",
         1002,
         1001,
         row("2", "2", "1002"),
         false,
         Kind::Menu,
         1,
         {"edit_relat", "edit_the_cornet_the_family_number"}},
        {"administrator's own row, pictures",
         1001,
         1001,
         row("2", "1", "1001"),
         true,
         Kind::Menu,
         3,
         {"edit_relat", "edit_photo", "edit_the_cornet_the_family_number", "del"}},
        {"administrator's own row, no pictures",
         1001,
         1001,
         row("2", "1", "1001"),
         false,
         Kind::Menu,
         3,
         {"edit_relat", "edit_the_cornet_the_family_number", "del"}},
        {"another user, seen by the administrator",
         1001,
         1001,
         row("2", "2", "1003"),
         true,
         Kind::Menu,
         4,
         {"edit_relat", "edit_the_cornet_the_family_number", "del"}},
        {"another user, seen by a user", 1002, 1001, row("2", "2", "1003"), true, Kind::Nothing, -1, {}},
        {"a watch", 1002, 1001, row("3", "1", "2003"), true, Kind::Nothing, -1, {}},
        // The pending row is told before every menu, even when it looks like the user's own.
        {"pending row", 1001, 1001, row("1", "8", ""), true, Kind::PendingRowAlert, 100, {}},
        {"pending row like an own row",
         1002,
         1001,
         row("2", "8", "1002"),
         true,
         Kind::PendingRowAlert,
         100,
         {}},
    };
    // Each case checks kind, tag and button keys together and names the case on failure; Nothing
    // answers tag -1 and no buttons.
    for (const Case& c : cases) {
        // The tag tells the menus apart: 5 is a plain number seen by the administrator, 0 a plain
        // number seen by a user, 1 a user's own row, 3 the administrator's own row and 4 another
        // user seen by the administrator.
        const BookRowMenu menu = BookRowMenu::forRow(c.contact, c.user, c.administrator, c.pictures);
        EXPECT_EQ(menu.kind, c.kind) << c.name;
        EXPECT_EQ(menu.tag, c.tag) << c.name;
        EXPECT_EQ(menu.buttons, c.buttons) << c.name;
    }
}

TEST(BookNumberInput, DialogInputs) {
    struct Case {
        std::string typed;
        std::optional<std::string> phoneRefusal;
        std::optional<std::string> shortRefusal;
    };
    // Empty input gets no refusal from either rule. A phone number must be 11 characters forming a
    // pure integer, so 12345 and the 12-character entry are refused as phone numbers yet pass as
    // short numbers.
    const Case cases[] = {
        {"", std::nullopt, std::nullopt},
        {"12345", "input_right_no", std::nullopt},
        {"1381234567a", "input_right_no", "input_right_cornet"},
        {"13812345678", std::nullopt, std::nullopt},
        {"-1234567890", std::nullopt, std::nullopt},
        {"12a", "input_right_no", "input_right_cornet"},
        {" 1234567890", std::nullopt, std::nullopt}, // a blank is allowed and counts as one of the eleven
        {" 12345678901", "input_right_no", std::nullopt},
        {"+", "input_right_no", "input_right_cornet"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BookNumberInput::phoneNumberRefusal(c.typed), c.phoneRefusal) << '"' << c.typed << '"';
        EXPECT_EQ(BookNumberInput::shortNumberRefusal(c.typed), c.shortRefusal) << '"' << c.typed << '"';
    }
    // isPureInt allows blanks around the number, one leading minus and leading zeros, with no
    // length limit; a blank inside the number or a second minus fails.
    EXPECT_TRUE(BookNumberInput::isPureInt(" -0012 "));
    EXPECT_TRUE(BookNumberInput::isPureInt("123456789012345678901234567890"));
    EXPECT_FALSE(BookNumberInput::isPureInt("1 2"));
    EXPECT_FALSE(BookNumberInput::isPureInt("--1"));
}

gfx::ImagePtr filled(gfx::Size size) {
    // A solid, opaque image of the given size at scale 1.
    return gfx::Image::filled(size, 1.0, gfx::Color::fromRGB255(200, 40, 40));
}

TEST(ContactPicture, ScalesFillsAndRoundsAFiftyPointSquare) {
    // A 120 by 80 picture comes out as a 50 by 50 image at scale 1.
    const gfx::ImagePtr head = ContactPicture::headImage(filled({120, 80}));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->pixelWidth(), 50);
    EXPECT_EQ(head->pixelHeight(), 50);
    EXPECT_EQ(head->scale(), 1.0);
    EXPECT_EQ(head->pixelARGB(0, 0) >> 24, 255u) << "filled to the corners before rounding";

    // The PNG is read back to check the rounding: it starts with the PNG signature, its corners
    // are transparent and its centre is opaque.
    const std::string png = ContactPicture::headImagePng(head);
    ASSERT_TRUE(core::hexText(png).starts_with("89504e47"));
    const gfx::ImagePtr sent = gfx::Image::fromPNGData(png);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->pixelWidth(), 50);
    EXPECT_EQ(sent->pixelARGB(0, 0) >> 24, 0u) << "transparent corners";
    EXPECT_EQ(sent->pixelARGB(49, 49) >> 24, 0u);
    EXPECT_EQ(sent->pixelARGB(25, 25) >> 24, 255u);

    // A null picture gives a null head image and empty PNG data.
    EXPECT_EQ(ContactPicture::headImage(nullptr), nullptr);
    EXPECT_TRUE(ContactPicture::headImagePng(nullptr).empty());
}

} // namespace
