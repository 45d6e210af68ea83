// The rows of the messages screens that work for a watch: the chat, the message record, the remote
// photos, the short messages and the fare editor.
#include "app/tests/WatchScreensTable.h"
#include "location/LocationViewController.h"
#include "messages/AudioTableViewCell.h"
#include "messages/AudioViewController.h"
#include "messages/EditPhoneViewController.h"
#include "messages/MessageRecordTableViewCell.h"
#include "messages/MessageRecordViewController.h"
#include "messages/PhotoViewController.h"
#include "messages/WatchPhoneViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/map/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "simulator/SimulatorStore.h"
#include "simulator/actions/ShortMessages.h"
#include "store/DataManager.h"

#include <algorithm>

namespace {

// The number that the query row's text must contain for the short-messages check to pass.
constexpr const char* kLilysNumber = "13700000001";
// Words that the held-back steps plant in the simulated service: the watch's chat text, a record
// entry and a received short message. The end checks look for them to see where that late content
// landed.
constexpr const char* kHeldBackWords = "held back until Tom is current";
// Typed by the fare editor's first save, the step named with "UpdateSmsOrder". The end check wants
// Lily's stored SmsNumber to be this, not the "10011" of the later save.
constexpr const char* kHeldBackNumber = "10010";
// Seconds after which a push's banner has left the top of the window.
constexpr double kBannerGone = 4;

// A reference dynamic_cast throws std::bad_cast when the screen is of another type, so a step that
// lands on the wrong screen fails instead of reading the wrong object.
template <typename Screen> Screen& as(ui::ViewController& screen) {
    return dynamic_cast<Screen&>(screen);
}

// Posts the named notification through the shared center; the refresh steps use this to make a
// screen reload without touching the screen itself.
void post(const char* notification) {
    core::NotificationCenter::shared().post(notification);
}

// Back to the screen from whatever it opened.
void backTo(WatchScreensTest& t, ui::ViewController& screen) {
    // The stack is read before popping. If the screen is no longer in it, the assert returns from
    // this function and nothing is popped or settled.
    const auto& stack = t.stack().viewControllers();
    ASSERT_TRUE(std::ranges::any_of(stack, [&](const auto& shown) { return shown.get() == &screen; }))
        << "the screen left the stack";
    // Popped without animation, then settled, so the screen's reappearance work has run before the
    // next step reads it.
    t.stack().popToViewController(&screen, false);
    t.person().settle();
}

// The chat.

AudioTableViewCell* chatCell(AudioViewController& chat, int row) {
    // Scrolled into view first, so the table has built a cell for the row before it is asked for.
    // The result is null when the row's cell is not an audio cell.
    chat.tableView()->scrollToRowAtIndexPath({0, row});
    return dynamic_cast<AudioTableViewCell*>(chat.tableView()->cellForRowAtIndexPath({0, row}).get());
}

bool chatShowsLily(WatchScreensTest& t, ui::ViewController& screen) {
    AudioViewController& chat = as<AudioViewController>(screen);
    // Pending work runs first, so replies already delivered have been applied to the list being
    // read.
    t.person().runPending();
    const auto& rows = chat.listVoice();
    // Every row must belong to Lily. An empty list passes all_of, so the emptiness test below is
    // what rejects it.
    const bool onlyLilys = std::ranges::all_of(
        rows, [](const AudioModel& row) { return row.DeviceID == WatchScreensTest::kLilyId; });
    // The watch's words, held back, are the last row, under Lily's name.
    if (rows.empty() || !onlyLilys || rows.back().Type == "3")
        return false;
    // The last index is the newest row: with five rows the cell fetched is row 4. A missing cell
    // makes the check false.
    const AudioTableViewCell* last = chatCell(chat, static_cast<int>(rows.size()) - 1);
    return last && last->nameLabel()->text() == "Lily";
}

// The row gives the screen's name, the type the opened screen must have, how to open it, the steps
// in order and the check run at the end. A step may also carry a service call name, as the first
// one does with "GetDeviceVoice".
WatchScreenRow chatRow() {
    return {"the chat",
            typeid(AudioViewController),
            [](WatchScreensTest& t) { return t.openRoute("showAudio"); },
            {{"the refresh the poll asks for",
              [](WatchScreensTest& t, ui::ViewController&) {
                  // Lily's watch sends the held-back words. If the simulator refuses, the assert
                  // ends the step before the refresh is posted.
                  ASSERT_TRUE(t.simulated().watchSendsText(WatchScreensTest::kLilyId, kHeldBackWords));
                  post("refreshIIIIII");
              },
              "GetDeviceVoice"},
             {"a text sent",
              [](WatchScreensTest& t, ui::ViewController& screen) {
                  AudioViewController& chat = as<AudioViewController>(screen);
                  // The next step also starts by tapping this same button before using the speak
                  // button, so the two steps depend on running in this order.
                  t.person().tap(*chat.voiceButton());
                  t.person().type(*chat.textField(), "hello Lily");
                  t.person().pressReturn(*chat.textField());
              }},
             {"a voice sent",
              [](WatchScreensTest& t, ui::ViewController& screen) {
                  AudioViewController& chat = as<AudioViewController>(screen);
                  t.person().tap(*chat.voiceButton());
                  // Held down for 1.5 s of simulated time before the release inside the button.
                  t.person().holdDown(*chat.speakButton());
                  t.person().advance(1.5);
                  t.person().releaseInside(*chat.speakButton());
              }},
             {"the two-second refresh",
              [](WatchScreensTest& t, ui::ViewController&) {
                  // Advancing the simulated clock by the screen's own poll interval lets its timed
                  // refresh come due, with no notification posted.
                  t.person().advance(AudioViewController::kPollInterval);
              }}},
            chatShowsLily};
}

// The message record.

// The watch's stored last position, its type taken away (as a watch that has reported no fix yet).
void withoutFixType(const std::string& deviceId) {
    DataManager& store = DataManager::shareInstance();
    // These are the rows of the watch's stored position. If there are none, the assert ends the
    // helper and the store is left as it was.
    const auto rows = store.isSelectLocationTable(deviceId);
    ASSERT_FALSE(rows.empty());
    // Only the first row is kept, copied, with its type emptied.
    LocationModel untyped = rows.front();
    untyped.LocationType = "";
    // Deleted before re-adding, so the untyped copy is the only stored row. A failed delete stops
    // the helper before anything is added.
    ASSERT_TRUE(store.deleteLocationWithDeviceID(deviceId));
    ASSERT_TRUE(store.addLocationDeviceID(untyped));
}

// The words of the two entries recorded before the screen opens; recordRowOf finds their table
// rows by these words.
const char* kRequestWords = "Grandma asks to follow Lily";
const char* kAlarmWords = "Lily pressed SOS";

// Passes only when the list holds Lily's entries alone and the top cell shows the held-back words.
// A cell of another type at row 0 gives false.
bool recordShowsLily(WatchScreensTest& t, ui::ViewController& screen) {
    MessageRecordViewController& record = as<MessageRecordViewController>(screen);
    t.person().runPending();
    const auto& rows = record.messageArray();
    const bool onlyLilys = std::ranges::all_of(
        rows, [](const MessageModel& row) { return row.AddDevice == WatchScreensTest::kLilyId; });
    const auto top = std::dynamic_pointer_cast<MessageRecordTableViewCell>(
        record.tableView()->cellForRowAtIndexPath({0, 0}));
    // The held-back entry, the newest, stands at the top.
    return !rows.empty() && onlyLilys && top && top->title3Label()->text() == kHeldBackWords;
}

// The row of the entry with those words.
std::optional<int> recordRowOf(MessageRecordViewController& record, const std::string& words) {
    // The array runs oldest first while the table shows the newest on top, so array index i is
    // table row size-1-i. With four entries, a match at index 1 is row 2. The first match in array
    // order wins, and no match gives nullopt.
    const auto& rows = record.messageArray();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Message == words)
            return static_cast<int>(rows.size() - 1 - i);
    }
    return std::nullopt;
}

WatchScreenRow recordRow() {
    return {
        "the message record",
        typeid(MessageRecordViewController),
        [](WatchScreensTest& t) {
            // Recorded through the simulator before opening, so the first load already holds the
            // binding request and the alarm. A failure here is only an expectation, and the screen
            // still opens.
            EXPECT_TRUE(
                t.simulated().recordMessage(WatchScreensTest::kLilyId, 2, "1002,Grandma", kRequestWords));
            EXPECT_TRUE(
                t.simulated().recordMessage(WatchScreensTest::kLilyId, 150, "22.5431-114.0579", kAlarmWords));
            return t.openRoute("showMessageRecord");
        },
        {{"the refresh the poll asks for",
          [](WatchScreensTest& t, ui::ViewController&) {
              // The held-back entry goes in just before the refresh notification, in the step tied
              // to "GetMessage".
              ASSERT_TRUE(t.simulated().recordMessage(WatchScreensTest::kLilyId, 206, "", kHeldBackWords));
              post("refreshMessage");
          },
          "GetMessage"},
         {"the pull-down refresh",
          [](WatchScreensTest& t, ui::ViewController& screen) {
              // Records the "pulled" entry that the delete step below looks for, so the two steps
              // must stay in this order.
              ASSERT_TRUE(t.simulated().recordMessage(WatchScreensTest::kLilyId, 206, "", "pulled"));
              t.person().pullDown(*as<MessageRecordViewController>(screen).tableView());
          }},
         {"a row's delete",
          [](WatchScreensTest& t, ui::ViewController& screen) {
              MessageRecordViewController& record = as<MessageRecordViewController>(screen);
              const auto row = recordRowOf(record, "pulled");
              ASSERT_TRUE(row);
              // The swipe goes to the row computed from the array; afterwards the entry must be
              // gone from the list.
              t.person().swipeToDelete(*record.tableView(), {0, *row});
              EXPECT_FALSE(recordRowOf(record, "pulled"));
          }},
         {"an alarm's location, and back",
          [](WatchScreensTest& t, ui::ViewController& screen) {
              MessageRecordViewController& record = as<MessageRecordViewController>(screen);
              const auto row = recordRowOf(record, kAlarmWords);
              ASSERT_TRUE(row);
              // The map keeps the alarm only while its watch's last fix has a type: Tom's has none.
              withoutFixType(WatchScreensTest::kTomId);
              // Tapping the alarm must push a location screen whose map has at least one
              // annotation.
              t.person().selectRow(*record.tableView(), {0, *row});
              t.answered();
              const auto location = std::dynamic_pointer_cast<LocationViewController>(t.topScreen());
              ASSERT_TRUE(location);
              EXPECT_FALSE(location->mapVIew()->annotations().empty()) << "the alarm's map is not Lily's";
              backTo(t, screen);
          }},
         {"the binding request's relation screen",
          [](WatchScreensTest& t, ui::ViewController& screen) {
              MessageRecordViewController& record = as<MessageRecordViewController>(screen);
              const auto row = recordRowOf(record, kRequestWords);
              ASSERT_TRUE(row);
              t.person().selectRow(*record.tableView(), {0, *row});
              // Picks the alert's button at index 1, which leads on to the relation screen.
              t.person().answerAlert(1);
              // The banner of Tom's change lies over the bar's button until it goes.
              t.person().advance(kBannerGone);
              // Tapped by its title, since the button is found by text.
              t.person().tap("下一步");
              t.answered();
              backTo(t, screen);
          }}},
        recordShowsLily};
}

// The remote photos.

void watchTookPhotos(WatchScreensTest& t, const std::vector<const char*>& ids) {
    // Each id becomes one photo row for Lily in the simulated service's table, all at the same
    // coordinates. The id also serves as the seconds of the creation time, so "31" ends its time
    // in ":31" and the rows differ in time. An assert failure leaves the lambda, so later ids are
    // not inserted.
    t.simulated().withStore([&](simulator::SimulatorStore& store) {
        for (const char* id : ids)
            ASSERT_TRUE(store.database().execute("INSERT INTO device_photo (Id, DeviceID, Latitude, "
                                                 "Longitude, CreateTime) VALUES (?, ?, ?, ?, ?)",
                                                 {std::string(id), std::string(WatchScreensTest::kLilyId),
                                                  std::string("22.5431"), std::string("114.0579"),
                                                  std::string("2026-12-16 09:00:") + id}));
    });
}

// Passes only when the list is non-empty, holds only Lily's photos and ends with the pending
// placeholder, and the preview model exists and belongs to her.
bool albumShowsLily(WatchScreensTest& t, ui::ViewController& screen) {
    PhotoViewController& album = as<PhotoViewController>(screen);
    t.person().runPending();
    const auto& photos = album.photoArray();
    const bool onlyLilys = std::ranges::all_of(
        photos, [](const PhotoModel& photo) { return photo.DeviceID == WatchScreensTest::kLilyId; });
    // The held-back command's placeholder stands first in the grid, and the preview shows one of hers.
    return !photos.empty() && onlyLilys &&
           photos.back().DevicePhotoId == PhotoViewController::kPendingPhotoId && album.photoModel() &&
           album.photoModel()->DeviceID == WatchScreensTest::kLilyId;
}

WatchScreenRow albumRow() {
    return {"the remote photos",
            typeid(PhotoViewController),
            [](WatchScreensTest& t) {
                // Two of Lily's photos exist in the service before the album opens, so its first
                // load has content.
                watchTookPhotos(t, {"31", "32"});
                return t.openRoute("showPhotoView");
            },
            {{"the take-photo command",
              [](WatchScreensTest& t, ui::ViewController&) {
                  // The camera button asks for confirmation, and OK confirms the command, in the
                  // step tied to "SendDeviceCommand".
                  t.person().tap(core::localized("camera"));
                  t.person().answerAlert(core::localized("OK"));
              },
              "SendDeviceCommand"},
             {"the refresh the poll asks for",
              [](WatchScreensTest&, ui::ViewController&) { post("refreshPhoto"); }},
             {"a photo's delete",
              [](WatchScreensTest& t, ui::ViewController& screen) {
                  PhotoViewController& album = as<PhotoViewController>(screen);
                  // A long press on the first grid item brings up the delete prompt, which OK
                  // confirms.
                  t.person().longPressItem(*album.collectionView(), {0, 0});
                  t.person().answerAlert(core::localized("OK"));
              }},
             {"the photo's map",
              [](WatchScreensTest& t, ui::ViewController& screen) {
                  // The location button must push a screen of its own. backTo then asserts that
                  // the album is still stacked and returns to it.
                  t.person().tap(*as<PhotoViewController>(screen).locationButton());
                  EXPECT_NE(t.topScreen().get(), &screen);
                  backTo(t, screen);
              }}},
            albumShowsLily};
}

// The short messages and the fare editor.

bool shortMessagesShowLily(WatchScreensTest& t, ui::ViewController& screen) {
    WatchPhoneViewController& list = as<WatchPhoneViewController>(screen);
    t.person().runPending();
    // Rows are read after pending work has run. All must be Lily's, and one must carry the
    // held-back words.
    const auto& rows = list.shortMessage();
    const bool onlyLilys = std::ranges::all_of(
        rows, [](const ShortMessageModel& row) { return row.Device == WatchScreensTest::kLilyId; });
    // Finds the first row whose optional Type holds "1"; rows with no type never match. That row's
    // query text must then contain Lily's number.
    const auto query = std::ranges::find(rows, std::optional<std::string>("1"), &ShortMessageModel::Type);
    const bool received =
        std::ranges::any_of(rows, [](const ShortMessageModel& row) { return row.SMS == kHeldBackWords; });
    // A query row asks Lily's number; the message held back is among hers.
    return onlyLilys && received && query != rows.end() &&
           list.queryText(*query).find(kLilysNumber) != std::string::npos;
}

// true taps chahuafei, used by the fare query step; false taps chaliuliang, used by the data query
// step.
void tapQuery(WatchScreensTest& t, ui::ViewController& screen, bool fare) {
    WatchPhoneViewController& list = as<WatchPhoneViewController>(screen);
    t.person().tap(fare ? *list.chahuafei() : *list.chaliuliang());
}

WatchScreenRow shortMessagesRow() {
    return {
        "the short messages",
        typeid(WatchPhoneViewController),
        [](WatchScreensTest& t) { return t.openRoute("showWatchPhone"); },
        {{"a fare query", [](WatchScreensTest& t, ui::ViewController& screen) { tapQuery(t, screen, true); },
          "SaveDeviceSMS"},
         {"the refresh the poll asks for, held back",
          [](WatchScreensTest& t, ui::ViewController&) {
              // Adds a received message from "10086" carrying the held-back words before the
              // refresh is posted. The next step posts the same refresh without adding anything.
              t.simulated().withStore([](simulator::SimulatorStore& store) {
                  simulator::addReceivedShortMessage(store, WatchScreensTest::kLilyId, "10086",
                                                     kHeldBackWords);
              });
              post("refreshSMS");
          },
          "GetDeviceSMS"},
         {"the refresh the poll asks for",
          [](WatchScreensTest&, ui::ViewController&) { post("refreshSMS"); }},
         {"a data query",
          [](WatchScreensTest& t, ui::ViewController& screen) { tapQuery(t, screen, false); }},
         {"a row's delete",
          [](WatchScreensTest& t, ui::ViewController& screen) {
              WatchPhoneViewController& list = as<WatchPhoneViewController>(screen);
              // Deletes the top row; the list must be shorter afterwards, whichever row that was.
              ASSERT_FALSE(list.shortMessage().empty());
              const std::size_t rows = list.shortMessage().size();
              t.person().swipeToDelete(*list.tableView(), {0, 0});
              EXPECT_LT(list.shortMessage().size(), rows);
          }},
         {"the operator settings' save",
          [](WatchScreensTest& t, ui::ViewController& screen) {
              t.person().tap(*as<WatchPhoneViewController>(screen).editButton());
              // The edit button must push the fare editor. A null cast fails the assert before
              // saveBtn is touched.
              auto editor = std::dynamic_pointer_cast<EditPhoneViewController>(t.topScreen());
              ASSERT_NE(editor, nullptr);
              t.person().tap(*editor->saveBtn());
              t.answered();
              backTo(t, screen);
          }}},
        shortMessagesShowLily};
}

void saveNumber(WatchScreensTest& t, ui::ViewController& screen, const std::string& number) {
    EditPhoneViewController& editor = as<EditPhoneViewController>(screen);
    // Cleared before typing, so the field holds only the new number.
    t.person().clear(*editor.yunyingshang());
    t.person().type(*editor.yunyingshang(), number);
    t.person().tap(*editor.saveBtn());
}

WatchScreenRow fareEditorRow() {
    return {"the fare editor",
            typeid(EditPhoneViewController),
            [](WatchScreensTest& t) {
                // Opens the list, then taps its edit button. The screen returned is whatever is on
                // top after that tap.
                const auto list = t.openRoute("showWatchPhone");
                t.person().tap(*as<WatchPhoneViewController>(*list).editButton());
                return t.topScreen();
            },
            {{"the save",
              [](WatchScreensTest& t, ui::ViewController& screen) { saveNumber(t, screen, kHeldBackNumber); },
              "UpdateSmsOrder"},
             {"a second save",
              [](WatchScreensTest& t, ui::ViewController& screen) { saveNumber(t, screen, "10011"); }}},
            [](WatchScreensTest&, ui::ViewController&) {
                // The save held back landed last: Lily's number is the one it sent.
                const auto lily = DataManager::shareInstance().isSelect(std::string(WatchScreensTest::kLily));
                // Lily's first stored record decides the result; no record makes the check false.
                return !lily.empty() && lily.front().SmsNumber == kHeldBackNumber;
            }};
}

} // namespace

// Each call builds its row afresh, in this order: chat, record, album, short messages, fare
// editor.
std::vector<WatchScreenRow> messagesWatchScreenRows() {
    return {chatRow(), recordRow(), albumRow(), shortMessagesRow(), fareEditorRow()};
}
