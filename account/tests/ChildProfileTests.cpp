/*
 * Screen tests of the child profile form reached from the left menu, plus one unit test of its
 * unchanged check. Each test opens the form through openProfile. It then edits the form with the
 * fixture's helpers, which drive taps, prompts and picker sheets through the harness and let
 * pending work run between steps. Afterwards it checks the rows, the defaults, the toasts, the
 * request the simulated service received and the local device record. The record is seeded with
 * storeColumn before the form opens or reloads, and saves go through save(), which waits for the
 * UpdateDevice request so later checks can read its parameters.
 */
#include "account/BabyHeartTableViewCell.h"
#include "account/BabyLineTableViewCell.h"
#include "account/BabyListViewController.h"
#include "account/ChildProfile.h"
#include "account/LoginViewController.h"
#include "location/SchoolListViewController.h"
#include "platform/core/Dates.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/gfx/Image.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/ImageCropperViewController.h"
#include "platform/ui/render/TextLayout.h"
#include "settings/tests/ContactsScreenTest.h"
#include "shell/CenterViewController.h"
#include "shell/SideslipViewController.h"
#include "simulator/JpegPicture.h"
#include "store/DataManager.h"
#include "widgets/PickerSheetView.h"

#include <map>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The demo parent signed in with Lily's watch (2001) current, as the left menu reaches the profile.
class ChildProfileTest : public ContactsScreenTest {
protected:
    // Uses EXPECT rather than ASSERT because a gtest ASSERT cannot be used in a function that
    // returns a value; a missing screen is reported and null is returned.
    std::shared_ptr<BabyListViewController> openProfile() {
        auto profile = open<BabyListViewController>("showBabyList");
        EXPECT_TRUE(profile);
        return profile;
    }
    // Writes one column of the demo watch's favourite_info row. The form reads these values when
    // it opens, so tests call this before openProfile or before running viewWillAppear again.
    void storeColumn(const std::string& column, const std::string& value) {
        ASSERT_TRUE(DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle(
            "favourite_info", column, value, std::string(kLily)));
    }
    // Returns the first record the store gives for the demo watch; at() throws when there is none.
    DeviceModel storedWatch() { return DataManager::shareInstance().isSelect(std::string(kLily)).at(0); }
    std::string storedColumnText(const std::string& column) {
        const DeviceModel watch = storedWatch();
        // Maps column names to the record's optional fields so tests can name columns as strings.
        // A null field reads as "<absent>", which keeps it apart from an empty text, and an
        // unknown column name throws from at().
        const std::map<std::string, std::optional<std::string>> columns{
            {"BabyName", watch.BabyName},       {"PhoneNumber", watch.PhoneNumber},
            {"PhoneCornet", watch.PhoneCornet}, {"Gender", watch.Gender},
            {"Birthday", watch.Birthday},       {"Grade", watch.Grade}};
        return columns.at(column).value_or("<absent>");
    }
    // Returns a copy of the service's own record of device 2001, taken through withStore's
    // callback; the dereference expects that device to exist.
    json serviceWatch() {
        json watch;
        service.withStore([&](simulator::SimulatorStore& store) { watch = *store.device("2001"); });
        return watch;
    }

    // Scrolls first because only rows on screen have cells, and runs pending work before and after
    // so the table is laid out and the cell filled. Returns "<no row>" when the index holds no
    // line cell, e.g. the picture row at (0, 0).
    std::string rowText(BabyListViewController& profile, int section, int row) {
        harness.runPending();
        profile.tableView()->scrollToRowAtIndexPath({section, row});
        harness.runPending();
        const auto cell = std::dynamic_pointer_cast<BabyLineTableViewCell>(
            profile.tableView()->cellForRowAtIndexPath({section, row}));
        return cell ? cell->listLabel()->text() : "<no row>";
    }
    // Unlike rowText it does not scroll, so it only finds rows that are already on screen.
    std::string rowTitle(BabyListViewController& profile, int section, int row) {
        harness.runPending();
        const auto cell = std::dynamic_pointer_cast<BabyLineTableViewCell>(
            profile.tableView()->cellForRowAtIndexPath({section, row}));
        return cell ? cell->title()->text() : "<no row>";
    }
    // The picture cell sits at (0, 0). Scrolling there first makes sure it exists; a null result
    // means the cell there is not a BabyHeartTableViewCell.
    std::shared_ptr<BabyHeartTableViewCell> heart(BabyListViewController& profile) {
        harness.runPending();
        profile.tableView()->scrollToRowAtIndexPath({0, 0});
        harness.runPending();
        return std::dynamic_pointer_cast<BabyHeartTableViewCell>(
            profile.tableView()->cellForRowAtIndexPath({0, 0}));
    }
    // Scrolls so selectRow reaches a live cell, then settles so the alert, sheet or pushed screen
    // that the row opens is in place before the caller looks.
    void tapRow(BabyListViewController& profile, int section, int row) {
        harness.runPending();
        profile.tableView()->scrollToRowAtIndexPath({section, row});
        harness.runPending();
        harness.selectRow(*profile.tableView(), {section, row});
        harness.settle();
    }
    // Opens the row's prompt, types the text into it and taps OK.
    void answerPrompt(BabyListViewController& profile, int section, int row, const std::string& text) {
        tapRow(profile, section, row);
        ui::AlertView& prompt = harness.requireAlert();
        const auto field = prompt.textFieldAtIndex(0);
        // Clearing first removes the prefilled value. With empty text nothing is typed, which is
        // how the tests clear a number.
        harness.clear(*field);
        if (!text.empty())
            harness.type(*field, text);
        harness.answerAlert(core::localized("OK"));
        harness.settle();
    }
    // Opens the row's sheet, turns to the row and taps Done.
    void pickInSheet(BabyListViewController& profile, int row, int sheetRow) {
        // All sheet rows are in section 2: in these tests row 0 opens gender, row 1 birthday and
        // row 2 grade. The ASSERT below only ends this helper, not the caller.
        tapRow(profile, 2, row);
        ASSERT_TRUE(profile.pickerSheet());
        harness.pickRow(*profile.pickerSheet()->pickerView(), sheetRow);
        harness.tap(core::localized("ui_done"));
        harness.settle();
    }
    // Returns true once an UpdateDevice request arrives after tapping save, so a save the form
    // refuses locally never satisfies it.
    bool save() {
        return waitForAction("UpdateDevice", [&] { harness.tap(core::localized("save")); });
    }
    // Returns the keys in the order the request carried them, which the save test compares against
    // a fixed list.
    std::vector<std::string> sentKeys() {
        std::vector<std::string> keys;
        for (const auto& [key, value] : lastParameters("UpdateDevice"))
            keys.push_back(key);
        return keys;
    }
    // The picture button, the album, and the library's first picture; the cropper is left open.
    void pickFromAlbum(BabyListViewController& profile) {
        harness.tap(*heart(profile)->headButton());
        harness.chooseInActionSheet(1);
        harness.settle();
        // A failed ASSERT only ends the helper; the caller then finds no cropper and fails its own
        // check.
        ASSERT_NE(std::dynamic_pointer_cast<media::ImagePickerController>(profile.presentedViewController()),
                  nullptr);
        harness.tap(*harness.findTag(1));
        harness.settle();
    }
};

TEST_F(ChildProfileTest, TheFormFollowsTheWatchsFamilyAndTheStoredRecord) {
    // Each case sets the stored DeviceType and the deviceModelType default. Type 1 with model type
    // 0 gives four sections and the full wording. Type 2 gives two sections and the K4 wording
    // everywhere. Type 1 with model type 1 gives two sections and the K4 row title, but the
    // prompts keep the full wording.
    const struct {
        const char* name;
        const char* deviceType;
        long long deviceModelType;
        int sections;
        const char* numberTitle;
        const char* promptTitle;
        const char* promptMessage;
        const char* shortMessage;
    } cases[] = {
        {"full", "1", 0, 4, "watch_no", "watch_no", "input_watch_no", "input_cornet"},
        {"type 2", "2", 0, 2, "watch_no_k4", "watch_no_k4", "input_watch_no_k4", "input_cornet_k4"},
        {"K4 wording only", "1", 1, 2, "watch_no_k4", "watch_no", "input_watch_no", "input_cornet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are set before openProfile so the new form sees them.
        storeColumn("DeviceType", c.deviceType);
        defaults().set("deviceModelType", c.deviceModelType);
        auto profile = openProfile();
        EXPECT_EQ(profile->title(), core::localized("babyinfo"));
        EXPECT_EQ(profile->tableView()->numberOfSections(), c.sections);
        EXPECT_EQ(rowTitle(*profile, 1, 0), core::localized(c.numberTitle));
        EXPECT_EQ(rowText(*profile, 1, 0), "13700000001");
        // Row (1, 0) prompts for the watch number and (1, 1) for the short number. Each prompt is
        // cancelled so nothing changes for the next case.
        tapRow(*profile, 1, 0);
        EXPECT_EQ(harness.requireAlert().title(), core::localized(c.promptTitle));
        EXPECT_EQ(harness.requireAlert().message(), core::localized(c.promptMessage));
        harness.answerAlert(core::localized("cancel"));
        tapRow(*profile, 1, 1);
        EXPECT_EQ(harness.requireAlert().message(), core::localized(c.shortMessage));
        harness.answerAlert(core::localized("cancel"));
        // A four-section form is saved as "profile-full". Both two-section cases write
        // "profile-k4", so the later case overwrites the earlier file.
        savePicture(std::string("profile-") + (c.sections == 4 ? "full" : "k4"));
        navigation->popViewController(false);
        harness.settle();
    }
}

TEST_F(ChildProfileTest, EveryRowIsWholeInEachLanguage) {
    // Installed before any form opens, so every language's layout uses it.
    ui::render::TextLayout::installAsFontMeasurer();
    // A two-digit grade is stored so the grade row shows one of the later entries of the
    // twelve-entry list in every language.
    storeColumn("Grade", "10");
    // One picture per language, named after its language code, e.g. profile-zh-Hans.png.
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        core::Localization::setLanguage(language);
        auto profile = openProfile();
        savePicture(std::string("profile-") + language);
        navigation->popViewController(false);
        harness.settle();
    }
}

TEST_F(ChildProfileTest, ThePictureRowShowsTheNameTheRelationAndTheStoredPicture) {
    auto profile = openProfile();
    const auto row = heart(*profile);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLabel()->text(), "Lily");
    EXPECT_TRUE(row->nameLabel()->isUnderlined());
    EXPECT_EQ(row->betweenLabel()->text(), core::localized("relationship_of_baby") + "Dad");
    EXPECT_EQ(row->changeHeadLabel()->text(), core::localized("edit_head"));
    // The picture arrives later, so waitFor polls until the shown image has an empty name, which
    // tells the loaded picture apart from the named placeholder.
    EXPECT_TRUE(waitFor([&] {
        const auto shown = heart(*profile)->headView()->image();
        return shown && shown->name().empty();
    })) << "Lily's picture from the file server replaces the placeholder";
    // Section 3 holds the school rows: the school's name and then its address.
    EXPECT_EQ(rowText(*profile, 3, 0), "花园小学");
    EXPECT_EQ(rowText(*profile, 3, 1), "莲花路8号");
}

TEST_F(ChildProfileTest, StoredGenderAndGradeNameTheirListEntriesAndOthersTheFirst) {
    // The same stored text goes into both columns. Gender maps "1" to boy and every other case
    // here, including "2", "-1", "" and "x", to girl. Grade maps "0" to "11" onto the twelve
    // entries, so "11" is grade_l, and "12", one past the last, falls back to grade_a like the
    // non-numbers.
    const struct {
        const char* stored;
        const char* gender;
        const char* grade;
    } cases[] = {
        {"0", "girl", "grade_a"},  {"1", "boy", "grade_b"},   {"2", "girl", "grade_c"},
        {"11", "girl", "grade_l"}, {"12", "girl", "grade_a"}, {"-1", "girl", "grade_a"},
        {"", "girl", "grade_a"},   {"x", "girl", "grade_a"},
    };
    auto profile = openProfile();
    for (const auto& c : cases) {
        storeColumn("Gender", c.stored);
        storeColumn("Grade", c.stored);
        // viewWillAppear is called directly so the open form reloads the record just written.
        profile->viewWillAppear(false);
        EXPECT_EQ(rowText(*profile, 2, 0), core::localized(c.gender)) << '"' << c.stored << '"';
        EXPECT_EQ(rowText(*profile, 2, 2), core::localized(c.grade)) << '"' << c.stored << '"';
    }
}

TEST_F(ChildProfileTest, TheNumberPromptsAcceptOnlyWhatTheWatchCanDial) {
    // Row 0 is the watch number and row 1 the short number. The cases show the rule: an empty
    // answer is taken; for the watch number ten characters are refused and eleven are taken, a
    // leading plus included, but a letter is refused; the short number takes digits only.
    const struct {
        int row;
        const char* typed;
        bool accepted;
    } cases[] = {
        {0, "", true},
        {0, "1390000000", false},
        {0, "13900000000", true},
        {0, "+1390000000", true},
        {0, "1390000000a", false},
        {1, "", true},
        {1, "661", true},
        {1, "66a", false},
    };
    auto profile = openProfile();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("row ") + std::to_string(c.row) + " \"" + c.typed + "\"");
        // Accepted answers are kept in the phone and phoneShort defaults. The value read before
        // the prompt is what a refused answer must leave in place.
        const std::string key = c.row == 0 ? "phone" : "phoneShort";
        const std::string before = defaults().string(key).value_or("");
        // Toasts are counted first so an accepted answer can be checked for showing none.
        const std::size_t toasts = harness.toasts().size();
        answerPrompt(*profile, 1, c.row, c.typed);
        const std::string expected = c.accepted ? c.typed : before;
        EXPECT_EQ(defaults().string(key).value_or(""), expected);
        EXPECT_EQ(rowText(*profile, 1, c.row), expected);
        if (c.accepted) {
            EXPECT_EQ(harness.toasts().size(), toasts);
        } else {
            EXPECT_EQ(harness.lastToast(),
                      core::localized(c.row == 0 ? "input_right_no" : "input_right_cornet"));
        }
    }
}

TEST_F(ChildProfileTest, TheNicknameIsCutToEightUnitsWithoutSplittingACharacter) {
    auto profile = openProfile();
    ui::TextField::setTextInputModePrimaryLanguage("en");
    tapRow(*profile, 0, 0);
    const auto field = harness.requireAlert().textFieldAtIndex(0);
    EXPECT_EQ(field->text(), "Lily");
    harness.clear(*field);
    // Nine letters lose the last one, because the field keeps eight UTF-16 units.
    harness.type(*field, "Alexandra");
    EXPECT_EQ(field->text(), "Alexandr");
    harness.clear(*field);
    // Five letters plus one two-unit face make seven units, so only one face fits.
    harness.type(*field, "Sunny😀😀");
    EXPECT_EQ(field->text(), "Sunny😀") << "the second face would need units nine and ten";

    ui::TextField::setTextInputModePrimaryLanguage("zh-Hans");
    harness.clear(*field);
    harness.type(*field, "小明");
    // With Chinese input the composed letters stay marked: two characters plus sixteen letters
    // make eighteen units, and none are cut yet.
    field->setMarkedText("xiaohongxiaohong");
    EXPECT_EQ(core::utf16Length(field->text()), 18u) << "no cut while composing";
    // Ending the composition applies the cut: two characters and six letters fill the eight units.
    field->unmarkText();
    EXPECT_EQ(field->text(), core::utf16Prefix("小明xiaohongxiaohong", 8));
    // OK puts the cut name both in the picture row and in the babyName default.
    harness.answerAlert(core::localized("OK"));
    EXPECT_EQ(heart(*profile)->nameLabel()->text(), "小明xiaoho");
    EXPECT_EQ(defaults().string("babyName"), "小明xiaoho");
    // The input language is reset so later tests type English again.
    ui::TextField::setTextInputModePrimaryLanguage("en");
}

TEST_F(ChildProfileTest, ASaveSendsTheFormsValuesAndStoresThem) {
    // Each case edits a form that starts from the same stored record: gender "1", grade "2" and a
    // watch number. It lists what the UpdateDevice request must carry and what the record must
    // hold after the reply.
    struct Case {
        const char* name;
        const char* deviceType;
        std::function<void(BabyListViewController&)> edit;
        std::vector<std::pair<std::string, std::string>> sent;
        std::vector<std::pair<std::string, std::string>> stored;
    };
    const std::vector<Case> cases{
        {"full form, both numbers cleared",
         "1",
         [this](BabyListViewController& profile) {
             // On the full form a cleared watch number is sent empty and a cleared short number as
             // "-1"; the record keeps both empty.
             answerPrompt(profile, 1, 0, "");
             answerPrompt(profile, 1, 1, "");
         },
         {{"babyName", "Lily"}, {"phoneNumber", ""}, {"phoneCornet", "-1"}, {"gender", "1"}, {"grade", "3"}},
         {{"PhoneNumber", ""}, {"PhoneCornet", ""}, {"Gender", "1"}, {"Grade", "2"}}},
        {"full form, girl in the third grade name",
         "1",
         [this](BabyListViewController& profile) {
             // Sheet row 1 is girl, sent as "2" and stored as "0". Grade row 2 is sent as "3" and
             // stored as "2", so the request counts grades from one and the record from zero.
             pickInSheet(profile, 0, 1);
             pickInSheet(profile, 2, 2);
         },
         {{"phoneNumber", "13700000001"}, {"gender", "2"}, {"grade", "3"}, {"birthday", "2018/05/20"}},
         {{"Gender", "0"}, {"Grade", "2"}, {"Birthday", "2018/05/20"}}},
        {"full form, boy in the first grade",
         "1",
         [this](BabyListViewController& profile) {
             // Row 0 is boy, sent and stored as "1". Grade row 0 is sent as "1" and stored as "0".
             pickInSheet(profile, 0, 0);
             pickInSheet(profile, 2, 0);
         },
         {{"gender", "1"}, {"grade", "1"}},
         {{"Gender", "1"}, {"Grade", "0"}}},
        {"K4 form, watch number cleared",
         "2",
         [this](BabyListViewController& profile) { answerPrompt(profile, 1, 0, ""); },
         {{"babyName", "Lily"}, {"phoneNumber", "-1"}, {"phoneCornet", "-1"}},
         {{"PhoneNumber", ""}, {"Gender", "1"}, {"Grade", "2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is reset for every case, so each starts from the same values whatever the
        // previous save stored.
        storeColumn("DeviceType", c.deviceType);
        storeColumn("Gender", "1");
        storeColumn("Grade", "2");
        storeColumn("PhoneNumber", "13700000001");
        auto profile = openProfile();
        c.edit(*profile);
        std::size_t changes = 0;
        // The observer is registered after the edits, so only notifications from the save onward
        // are counted.
        const auto observer = std::make_shared<int>(0);
        const auto token = core::NotificationCenter::shared().addObserver(
            observer, "changeHeadImage", [&](const core::Notification&) { ++changes; });
        ASSERT_TRUE(save());
        // A successful save pops the form and then fetches the device details; both are awaited
        // before the count is read.
        ASSERT_TRUE(waitFor([&] { return top<BabyListViewController>() == nullptr; })) << "the screen pops";
        ASSERT_TRUE(waitFor([&] { return countOf("GetDeviceDetail") > 0; }));
        core::NotificationCenter::shared().removeObserver(token);
        EXPECT_EQ(changes, 1u);
        EXPECT_EQ(harness.lastToast(), core::localized("save_suc"));
        // DeviceType "2" sends only the first six keys, through phoneCornet. The other type sends
        // all nine, so the K4 case carries no gender, birthday or grade.
        const std::vector<std::string> fullKeys{"loginId",     "deviceId", "babyName", "photo", "phoneNumber",
                                                "phoneCornet", "gender",   "birthday", "grade"};
        EXPECT_EQ(sentKeys(), std::vector<std::string>(fullKeys.begin(),
                                                       fullKeys.begin() + (*c.deviceType == '2' ? 6 : 9)));
        EXPECT_EQ(sent("UpdateDevice", "deviceId"), "2001");
        // No picture was chosen, so photo is sent empty.
        EXPECT_EQ(sent("UpdateDevice", "photo"), "");
        for (const auto& [key, value] : c.sent)
            EXPECT_EQ(sent("UpdateDevice", key), value) << key;
        for (const auto& [column, value] : c.stored)
            EXPECT_EQ(storedColumnText(column), value) << column;
        EXPECT_EQ(storedWatch().Photo, "/Head/2001.png") << "the reply's path, as before";
    }
}

// What the profile sends comes back through the service: signed in again, the same gender and grade.
TEST_F(ChildProfileTest, GenderAndGradeAreTheSameAfterASaveAndASignIn) {
    const struct {
        int genderRow;
        int gradeRow;
        const char* gender;
        const char* grade;
        const char* storedGender; // as the sign-in's import stores it: the index into (girl, boy)
    } cases[] = {{1, 2, "girl", "grade_c", "0"}, {0, 11, "boy", "grade_l", "1"}, {1, 0, "girl", "grade_a", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grade);
        auto profile = openProfile();
        // Sheet rows are (boy, girl), while the stored text indexes (girl, boy), so row 1 is
        // stored as "0". The grade's sheet row is stored as the same number.
        pickInSheet(*profile, 0, c.genderRow);
        pickInSheet(*profile, 2, c.gradeRow);
        ASSERT_TRUE(save());
        ASSERT_TRUE(waitFor([&] { return top<BabyListViewController>() == nullptr; }));
        // The form is released before popping to the root, so this shared_ptr keeps no reference
        // to it through the new sign-in.
        profile.reset();

        navigation->popToRootViewController(false);
        harness.settle();
        // Signing in again rewrites the record from the service, so the checks see the saved
        // values coming back.
        signInAsDemo();
        EXPECT_EQ(storedColumnText("Gender"), c.storedGender);
        EXPECT_EQ(storedColumnText("Grade"), std::to_string(c.gradeRow));
        auto again = openProfile();
        ASSERT_TRUE(again);
        EXPECT_EQ(rowText(*again, 2, 0), core::localized(c.gender));
        EXPECT_EQ(rowText(*again, 2, 2), core::localized(c.grade));
        navigation->popViewController(false);
        harness.settle();
    }
}

TEST_F(ChildProfileTest, NothingChangedSendsNothingWhileAnEmptyNameIsSentAsTheDefault) {
    storeColumn("Gender", "1");
    storeColumn("Grade", "2");
    auto profile = openProfile();
    // Save is tapped directly rather than through save(), because with nothing changed no request
    // should go out.
    harness.tap(core::localized("save"));
    harness.settle();
    EXPECT_EQ(harness.lastToast(), core::localized("edit_fail"));
    EXPECT_EQ(countOf("UpdateDevice"), 0u);
    navigation->popViewController(false);

    // An empty stored name shows the localized default and counts as a change, so the save goes
    // out carrying that default.
    storeColumn("BabyName", "");
    profile = openProfile();
    EXPECT_EQ(heart(*profile)->nameLabel()->text(), core::localized("baby"));
    ASSERT_TRUE(save());
    EXPECT_EQ(sent("UpdateDevice", "babyName"), core::localized("baby"));
}

TEST_F(ChildProfileTest, EditsSurviveTheSchoolScreenOnlyOnceAPictureWasChosen) {
    auto profile = openProfile();
    // With pop at "0", a trip to the school screen and back reloads the form from the record and
    // drops the typed short number.
    defaults().set("pop", "0");
    answerPrompt(*profile, 1, 1, "661");
    tapRow(*profile, 3, 0);
    ASSERT_TRUE(top<SchoolListViewController>());
    navigation->popViewController(false);
    harness.settle();
    EXPECT_EQ(rowText(*profile, 1, 1), "") << "reloaded from the store";
    EXPECT_EQ(defaults().string("phoneShort"), "");

    answerPrompt(*profile, 1, 1, "662");
    // Tapping the picture button sets pop to "1" even when the sheet is cancelled. After that the
    // same round trip keeps the edit.
    harness.tap(*heart(*profile)->headButton());
    harness.actionSheet()->cancel();
    EXPECT_EQ(defaults().string("pop"), "1") << "also when the choice is cancelled";
    tapRow(*profile, 3, 0);
    navigation->popViewController(false);
    harness.settle();
    EXPECT_EQ(rowText(*profile, 1, 1), "662");
    EXPECT_EQ(defaults().string("phoneShort"), "662");
}

TEST_F(ChildProfileTest, RefusedAndEndedSignInRepliesKeepOrLeaveTheEdits) {
    auto profile = openProfile();
    answerPrompt(*profile, 1, 1, "661");

    // A Code 4 reply with a message is a refusal. The one-second delay lets the test see the save
    // button disabled while the request is pending.
    service.setResultText("UpdateDevice", R"({"Code": 4, "Message": "号码已被占用"})");
    service.setFaults("UpdateDevice", simulator::FaultMode{.delay = core::seconds(1.0)});
    ASSERT_TRUE(save());
    EXPECT_FALSE(profile->saveBtn()->isEnabled()) << "while the save is on its way";
    // Clearing the faults before advancing the clock lets the delayed reply arrive.
    service.setFaults("UpdateDevice", {});
    harness.advance(1.0);
    // The refusal shows edit_fail and then the service's message. The form stays, the edit is kept
    // and the record is unchanged.
    ASSERT_TRUE(waitFor([&] { return harness.lastToast() == "号码已被占用"; }));
    const auto toasts = harness.toasts();
    ASSERT_GE(toasts.size(), 2u);
    EXPECT_EQ(toasts[toasts.size() - 2], core::localized("edit_fail"));
    EXPECT_TRUE(profile->saveBtn()->isEnabled());
    EXPECT_EQ(top<BabyListViewController>(), profile);
    EXPECT_EQ(rowText(*profile, 1, 1), "661");
    EXPECT_EQ(storedWatch().PhoneCornet, "");

    // A Code 0 reply ends the sign-in: abnormal_login is shown before the service's message, the
    // sign-in screen comes up and the record is still unchanged.
    service.setResultText("UpdateDevice", R"({"Code": 0, "Message": "signed in elsewhere"})");
    ASSERT_TRUE(save());
    ASSERT_TRUE(waitFor([&] { return harness.lastToast() == "signed in elsewhere"; }));
    harness.settle();
    EXPECT_NE(top<LoginViewController>(), nullptr);
    const auto after = harness.toasts();
    EXPECT_EQ(after[after.size() - 2], core::localized("abnormal_login"));
    EXPECT_EQ(storedWatch().PhoneCornet, "");
}

TEST_F(ChildProfileTest, AReplyWithoutAPictureKeepsTheStoredPath) {
    // A Code 1 reply without a photo field is taken as success: the short number is stored and the
    // stored picture path stays.
    service.setResultText("UpdateDevice", R"({"Code": 1})");
    auto profile = openProfile();
    answerPrompt(*profile, 1, 1, "661");
    ASSERT_TRUE(save());
    ASSERT_TRUE(waitFor([&] { return storedWatch().PhoneCornet == "661"; }));
    EXPECT_EQ(storedWatch().Photo, "/Head/2001.png");
}

TEST_F(ChildProfileTest, AnAlbumPictureIsCroppedScaledSentKeptAndShownAtHome) {
    // A 400 by 300 library picture that ends up 100 by 100 after the crop and the scaling.
    photoLibraryWith("garden.jpg", simulator::jpegPicture(400, 300, 7));
    auto profile = openProfile();
    pickFromAlbum(*profile);
    savePicture("profile-picker");
    const auto cropper =
        std::dynamic_pointer_cast<ui::kit::ImageCropperViewController>(profile->presentedViewController());
    ASSERT_NE(cropper, nullptr) << "the cropper follows the picker";
    // The crop frame starts at the cropper's fixed top and spans the form view's width.
    EXPECT_EQ(cropper->cropFrame().y(), ui::kit::ImageCropperViewController::kFrameTop);
    EXPECT_EQ(cropper->cropFrame().width(), profile->view()->bounds().width());
    savePicture("profile-cropper");
    harness.tap(core::localized("OK"));
    harness.settle();
    EXPECT_EQ(profile->presentedViewController(), nullptr);
    // imgHex holds the picture to send as hex-encoded PNG. Decoding it back gives the scaled
    // image, or null when the data is bad.
    const gfx::ImagePtr pending = gfx::Image::fromPNGData(core::bytesFromHex(profile->imgHex()).value_or(""));
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->pixelWidth(), 100);
    EXPECT_EQ(pending->pixelHeight(), 100);
    EXPECT_EQ(heart(*profile)->headView()->image()->pixelWidth(), 100) << "shown at once";
    // Choosing a picture also sets pop to "1", which keeps edits across the school screen.
    EXPECT_EQ(defaults().string("pop"), "1");

    const std::string hex = profile->imgHex();
    ASSERT_TRUE(save());
    EXPECT_EQ(sent("UpdateDevice", "photo"), hex);
    EXPECT_EQ(sent("UpdateDevice", "babyName"), "Lily") << "the other values unchanged";
    // The reply carries a new path. The test waits for the record to take it, then checks that the
    // service kept the sent bytes under it.
    ASSERT_TRUE(waitFor([&] { return storedWatch().Photo != "/Head/2001.png"; }));
    const std::string path = storedWatch().Photo.value_or("");
    EXPECT_EQ(serviceWatch()["Photo"], path) << "the service keeps it under a new path";
    std::optional<std::string> kept;
    service.withStore([&](simulator::SimulatorStore& store) { kept = store.picture(path); });
    ASSERT_TRUE(kept);
    EXPECT_EQ(core::hexText(*kept), sent("UpdateDevice", "photo"));

    // After the save pops the form, the top is the side menu controller, whose main screen shows
    // the picture.
    const auto root = std::dynamic_pointer_cast<SideslipViewController>(navigation->topViewController());
    ASSERT_TRUE(root);
    const auto home = root->mainControl();
    EXPECT_TRUE(waitFor([&] {
        const auto shown = home->headView()->image();
        return shown && shown->pixelWidth() == 100;
    })) << "the home screen loads the new picture";
}

TEST_F(ChildProfileTest, CroppedPicturesAreScaledToAShorterSideOfAHundred) {
    const struct {
        gfx::Size cropped;
        int width;
        int height;
    } cases[] = {{{80, 80}, 80, 80}, {{300, 300}, 100, 100}, {{300, 150}, 200, 100}};
    // 80 by 80 stays as it is, since it is already under a hundred; 300 by 300 becomes 100 by 100;
    // 300 by 150 keeps its ratio at 200 by 100.
    auto profile = openProfile();
    // The cropper only serves as the delegate call's sender; the finished image is passed in
    // directly.
    ui::kit::ImageCropperViewController cropper(gfx::Image::filled({10, 10}, 1.0, gfx::Color::white()));
    for (const auto& c : cases) {
        profile->imageCropperDidFinished(cropper, gfx::Image::filled(c.cropped, 1.0, gfx::Color::gray()));
        const gfx::ImagePtr sent =
            gfx::Image::fromPNGData(core::bytesFromHex(profile->imgHex()).value_or(""));
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->pixelWidth(), c.width);
        EXPECT_EQ(sent->pixelHeight(), c.height);
    }
}

TEST_F(ChildProfileTest, APictureThatCannotBeUsedIsToldAndChangesNothing) {
    const auto library = photoLibraryWith("garden.jpg", simulator::jpegPicture(40, 30, 7));
    auto profile = openProfile();
    harness.tap(*heart(*profile)->headButton());
    harness.chooseInActionSheet(1);
    harness.settle();
    // The file is cut short after the picker opened, so the chosen picture cannot be decoded. The
    // form shows photo_unusable and keeps no picture.
    ASSERT_TRUE(core::writeFileInPlace(library / "garden.jpg", "\xFF\xD8\xFF cut short"));
    harness.tap(*harness.findTag(1));
    harness.settle();
    EXPECT_EQ(harness.lastToast(), core::localized("photo_unusable"));
    EXPECT_TRUE(profile->imgHex().empty());
    harness.tap(core::localized("cancel"));
    harness.settle();

    ui::kit::ImageCropperViewController cropper(gfx::Image::filled({10, 10}, 1.0, gfx::Color::white()));
    // An 80 by 2000 picture decodes but is refused the same way.
    profile->imageCropperDidFinished(cropper, gfx::Image::filled({80, 2000}, 1.0, gfx::Color::gray()));
    EXPECT_EQ(harness.lastToast(), core::localized("photo_unusable")) << "taller than the service keeps";
    EXPECT_TRUE(profile->imgHex().empty());
}

TEST_F(ChildProfileTest, TheSheetsShowTheirListsAndTheBirthdayIsWrittenAsTheServiceKeepsIt) {
    auto profile = openProfile();
    tapRow(*profile, 2, 0);
    ASSERT_TRUE(profile->pickerSheet());
    EXPECT_EQ(profile->pickerSheet()->tag(), BabyListViewController::kGenderSheetTag);
    EXPECT_EQ(profile->pickerSheet()->titlesForComponents(),
              (std::vector<std::vector<std::string>>{{core::localized("boy"), core::localized("girl")}}));
    // The wheel shows the other gender beside the selected one: above it, as the wheel turns round.
    ui::PickerView& genders = *profile->pickerSheet()->pickerView();
    EXPECT_EQ(genders.selectedRowInComponent(0), 0);
    EXPECT_EQ(genders.rowAtOffset(-1, 0), 1);
    savePicture("profile-gender-sheet");
    harness.tap(core::localized("ui_cancel"));
    harness.settle();

    tapRow(*profile, 2, 2);
    // The grade sheet has twelve titles, the same count the stored-grade mapping covers.
    EXPECT_EQ(profile->pickerSheet()->titlesForComponents().at(0).size(), 12u);
    savePicture("profile-grade-sheet");
    harness.tap(core::localized("ui_cancel"));
    harness.settle();

    tapRow(*profile, 2, 1);
    ASSERT_EQ(profile->pickerSheet()->tag(), BabyListViewController::kBirthdaySheetTag);
    // The date is picked as a parsed value; the row and the birthday default then show it as
    // yyyy/MM/dd.
    harness.pickDate(*profile->pickerSheet()->datePicker(), *core::parseDate("2019/07/04", "yyyy/MM/dd"));
    harness.tap(core::localized("ui_done"));
    harness.settle();
    EXPECT_EQ(rowText(*profile, 2, 1), "2019/07/04");
    EXPECT_EQ(defaults().string("birthday"), "2019/07/04");
}

} // namespace

namespace ChildProfile {
namespace {

// Compares the working copies with the record's texts. Matching values count as unchanged, a
// pending picture passed as the third argument counts as a change, and clearing only the stored
// Grade also breaks the match.
TEST(ChildProfileRules, NothingChangedComparesTheStoredTexts) {
    DeviceModel watch;
    watch.BabyName = "Lily";
    watch.PhoneNumber = "13700000001";
    watch.PhoneCornet = "";
    watch.Gender = "1";
    watch.Birthday = "2018/05/20";
    watch.Grade = "2";
    const WorkingCopies same{"Lily", "13700000001", "", "1", "1", "2018/05/20", 2, 3};
    EXPECT_TRUE(isUnchanged(same, watch, false));
    EXPECT_FALSE(isUnchanged(same, watch, true)) << "a pending picture";
    watch.Grade = "";
    EXPECT_FALSE(isUnchanged(same, watch, false)) << "an empty stored grade is no 0";
}

} // namespace
} // namespace ChildProfile
