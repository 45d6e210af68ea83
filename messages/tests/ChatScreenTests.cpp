/*
 * Tests the chat screen between the parent and one watch against the simulated service. The areas
 * covered are: how long a voice must be and the fifteen-second limit, texts and their length cap,
 * the keyboard lifting the screen, rows that come from the service or from the local store,
 * playback and the refetch of a broken voice, a slow file server, refreshes that redraw the list,
 * and how text bubbles are laid out. The fixture opens AudioViewController in a navigation stack
 * and waits for its first "GetDeviceVoice" request. Sends are read back from the service's
 * recorded "SendDeviceVoice" requests.
 */
#include "messages/AudioTableViewCell.h"
#include "messages/AudioViewController.h"
#include "messages/VoiceCachePath.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/media/AmrConverter.h"
#include "platform/media/AudioDevices.h"
#include "platform/media/ToneInput.h"
#include "platform/media/WavFile.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/TextFit.h"
#include "platform/ui/render/TextLayout.h"
#include "shell/tests/ScreenTest.h"
#include "simulator/ChatMessages.h"
#include "simulator/SimulatorStore.h"
#include "store/DataManager.h"

#include <filesystem>
#include <thread>

namespace {

// The watch's device id. Sends carry it as deviceId, and stored rows and file paths use it.
constexpr const char* kWatch = "2001";
// The bind number under which SetUp stores the watches.
constexpr const char* kBindNumber = "860000000000001";

class ChatScreenTest : public ScreenTest {
protected:
    // Stores the watches for account "1001" as signed in. If this fails, the test stops before any
    // screen is opened.
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(storeWatchesAsSignedIn("1001", kBindNumber));
    }
    // Pops the chat only if the test opened it. The input factory is reset with nullptr because
    // one test removes the microphone.
    void TearDown() override {
        if (navigation && chat)
            navigation->popViewController(false);
        chat.reset();
        media::AudioDevices::setInputFactory(nullptr);
        ScreenTest::TearDown();
    }

    // Waiting for the first "GetDeviceVoice" request means each test starts after the screen's
    // first request for the list.
    void open() {
        chat = made<AudioViewController>();
        chat->setTitle(core::localized("chat"));
        navigation = harness.showInNavigation(chat);
        harness.settle();
        ASSERT_TRUE(waitFor([&] { return countOf("GetDeviceVoice") >= 1; }));
    }

    // Keeps the recorded order of the requests, so back() is always the latest send.
    std::vector<simulator::RecordedRequest> sent() const {
        std::vector<simulator::RecordedRequest> found;
        for (const auto& request : service.requests())
            if (request.action == "SendDeviceVoice")
                found.push_back(request);
        return found;
    }
    bool waitForSends(std::size_t sends) {
        return waitFor([&] { return sent().size() >= sends; });
    }
    // Asks for the list, again after each reply, until the screen shows that many rows.
    bool waitForRows(std::size_t rows) {
        // Calls getLoad itself after each reply rather than waiting for the screen's own poll, so
        // the rows arrive within the wait.
        return waitFor([&] {
            if (chat->listVoice().size() >= rows)
                return true;
            chat->getLoad();
            return waitForEveryReply() && chat->listVoice().size() >= rows;
        });
    }
    // Holds the speak button down for the given simulated seconds, then releases it inside the
    // button, which ends the recording normally.
    void record(double seconds) {
        harness.holdDown(*chat->speakButton());
        harness.advance(seconds);
        harness.releaseInside(*chat->speakButton());
    }
    // dynamic_pointer_cast gives null when the table returns no cell or a cell of another type, so
    // callers check the result before using it.
    std::shared_ptr<AudioTableViewCell> cell(int row) {
        return std::dynamic_pointer_cast<AudioTableViewCell>(
            chat->tableView()->cellForRowAtIndexPath({0, row}));
    }

    std::shared_ptr<AudioViewController> chat;
};

// A recording of 0.9 seconds is refused with a toast and sends nothing. A recording of 1.0 second
// is sent as a voice (msgtype "0") with length "1".
TEST_F(ChatScreenTest, AVoiceIsSentFromOneSecondOnAndTooShortOneIsRefused) {
    open();
    record(0.9);
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(sent().size(), 0u);
    EXPECT_EQ(harness.lastToast(), core::localized("record_too_short"));

    record(1.0);
    ASSERT_TRUE(waitForSends(1));
    const auto voice = sent().back();
    EXPECT_EQ(voice.value("length"), "1");
    EXPECT_EQ(voice.value("msgtype"), "0");
    EXPECT_EQ(voice.value("deviceId"), kWatch);
    // One second is 50 frames after the header, as lowercase hexadecimal digits.
    EXPECT_EQ(voice.value("voice").size(), 2u * (6 + 32 * 50));
    EXPECT_TRUE(voice.value("voice").starts_with("2321414d520a"));
    EXPECT_EQ(voice.problem, "");
}

TEST_F(ChatScreenTest, AtFifteenSecondsTheAlertDecidesAndALateReleaseSendsNothing) {
    // Answer 0 to the alert sends the recording; answer 1 discards it.
    for (const int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        open();
        const std::size_t before = sent().size();
        const auto countdown = [](int seconds) {
            return core::localized("slide_cancel") + " " + core::localized("and_then_there_were") +
                   std::to_string(seconds) + core::localized("second");
        };
        harness.holdDown(*chat->speakButton());
        // After 0.1 seconds the label shows 15 seconds left. After 14.5 seconds it shows 1. At
        // 15.0 seconds the alert takes over and the label hides.
        harness.advance(0.1);
        EXPECT_EQ(chat->audioLabel()->text(), countdown(15));
        harness.advance(14.4);
        EXPECT_EQ(chat->audioLabel()->text(), countdown(1));
        EXPECT_FALSE(chat->audioLabel()->isHidden());
        harness.advance(0.5);
        ASSERT_TRUE(harness.alert());
        EXPECT_EQ(harness.alert()->message(), core::localized("recording_time_up_to_15_seconds"));
        EXPECT_TRUE(chat->audioLabel()->isHidden());
        // Releasing the button after the alert has appeared sends nothing: the alert alone
        // decides.
        harness.releaseInside(*chat->speakButton());
        ASSERT_TRUE(waitForEveryReply());
        EXPECT_EQ(sent().size(), before);
        // 48012 = 2 × (6 + 32 × 750): fifteen seconds at fifty frames a second, held as hex digits
        // until the alert is answered.
        EXPECT_EQ(chat->music().size(), 48012u);
        harness.answerAlert(answer);
        if (answer == 0) {
            ASSERT_TRUE(waitForSends(before + 1));
            EXPECT_EQ(sent().back().value("length"), "15");
            EXPECT_EQ(sent().back().value("voice").size(), 48012u);
        } else {
            ASSERT_TRUE(waitForEveryReply());
            EXPECT_EQ(sent().size(), before);
        }
        navigation->popViewController(false);
        harness.settle();
    }
}

TEST_F(ChatScreenTest, ACancelledOrUnstartedRecordingSendsNothing) {
    open();
    harness.holdDown(*chat->speakButton());
    harness.advance(2.0);
    // Sliding off the button switches the label to "release_canceled". Releasing outside the
    // button hides the label and sends nothing.
    harness.slideOff(*chat->speakButton());
    EXPECT_EQ(chat->audioLabel()->text(), core::localized("release_canceled"));
    EXPECT_FALSE(chat->audioLabel()->isHidden());
    harness.releaseOutside();
    EXPECT_TRUE(chat->audioLabel()->isHidden());

    // Without a microphone the old recording in the documents folder is never sent again.
    ASSERT_TRUE(media::writeWavFile((core::Paths::documents() / "myRecord.wav").string(),
                                    media::ToneInput::generate(3 * 8000)));
    media::AudioDevices::removeInput();
    record(2.0);
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(sent().size(), 0u);
}

TEST_F(ChatScreenTest, TextsAreSentWithTheirLengthAndALongOneIsRefused) {
    open();
    harness.tap(*chat->voiceButton());
    ASSERT_FALSE(chat->textField()->isHidden());
    ASSERT_TRUE(chat->speakButton()->isHidden());
    struct Case {
        const char* text;
        const char* length;
    };
    std::size_t sends = 0;
    // Each case adds one send. "中" counts as 2, not as its three UTF-8 bytes, and an empty text is
    // still sent with length "0". After each send, the field is cleared.
    for (const Case& c : {Case{"abc", "3"}, Case{"中", "2"}, Case{"", "0"}}) {
        harness.type(*chat->textField(), c.text);
        harness.pressReturn(*chat->textField());
        ASSERT_TRUE(waitForSends(++sends)) << c.text;
        EXPECT_EQ(sent().back().value("voice"), c.text);
        EXPECT_EQ(sent().back().value("length"), c.length);
        EXPECT_EQ(sent().back().value("msgtype"), "1");
        EXPECT_EQ(chat->textField()->text(), "");
    }
    // 31 characters are refused with an alert. Nothing is sent and the field keeps the text.
    const std::string tooLong(31, 'x');
    harness.type(*chat->textField(), tooLong);
    harness.pressReturn(*chat->textField());
    ASSERT_TRUE(harness.alert());
    EXPECT_EQ(harness.alert()->message(), core::localized("voice_alert_leght"));
    harness.answerAlert(0);
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(sent().size(), sends);
    EXPECT_EQ(chat->textField()->text(), tooLong);
}

TEST_F(ChatScreenTest, TheKeyboardLiftsTheScreenAndItsHidingPutsItBack) {
    open();
    harness.tap(*chat->voiceButton());
    harness.tap(*chat->textField());
    harness.runPending();
    // 568 points at scale 2: 1136 pixels.
    EXPECT_EQ(chat->view()->frame().y(), -270);
    // viewTapped hides the keyboard, and the screen goes back to y 0.
    chat->viewTapped();
    harness.runPending();
    EXPECT_EQ(chat->view()->frame().y(), 0);
}

// The keyboard lifts the whole screen by more than its own height: the list then starts where the
// translucent navigation bar ends, so that no row shows through it, and keeps the newest row in view.
TEST_F(ChatScreenTest, WithTheKeyboardUpNoRowShowsThroughTheBarAndTheNewestStaysInView) {
    // Measures text with the font used for drawing, so the layout checks below match what is
    // drawn.
    ui::render::TextLayout::installAsFontMeasurer();
    ASSERT_TRUE(service.watchSendsText(kWatch, "text 0"));
    open();
    // The same checks run with one row and with eight rows. The loop below only adds the texts
    // that are still missing, because rows from the previous pass remain.
    for (const std::size_t texts : {std::size_t{1}, std::size_t{8}}) {
        SCOPED_TRACE(std::to_string(texts) + " rows");
        for (std::size_t i = chat->listVoice().size(); i < texts; ++i)
            ASSERT_TRUE(service.watchSendsText(kWatch, "text " + std::to_string(i)));
        ASSERT_TRUE(waitForRows(texts));
        ui::TableView& table = *chat->tableView();
        const ui::Rect before = table.frame();
        const ui::IndexPath newest{0, static_cast<int>(texts) - 1};
        table.scrollToRowAtIndexPath(newest);
        // Taps the voice button only while the text field is hidden, so the bar ends up in text
        // mode in both passes.
        if (chat->textField()->isHidden())
            harness.tap(*chat->voiceButton());
        harness.tap(*chat->textField());
        harness.runPending();
        ASSERT_EQ(chat->view()->frame().y(), -270);

        const auto onScreen = [&](const ui::View& view) {
            // A null destination converts the view's bounds into window coordinates, so the bar
            // and the rows can be compared directly.
            return view.convertRectToView(view.bounds(), nullptr);
        };
        const double barBottom = navigation->navigationBar().frame().maxY();
        EXPECT_GE(onScreen(table).minY(), barBottom);
        EXPECT_LE(onScreen(table).maxY(), onScreen(*chat->speakLabel()).minY());
        const auto shown = table.cellForRowAtIndexPath(newest);
        ASSERT_NE(shown, nullptr);
        // The half-point margin allows for rounding in the layout.
        EXPECT_GE(onScreen(*shown).minY(), barBottom - 0.5);
        EXPECT_LE(onScreen(*shown).maxY(), onScreen(table).maxY() + 0.5);
        savePicture("chat-keyboard-" + std::to_string(texts) + "-rows");

        chat->viewTapped();
        harness.runPending();
        // Once the keyboard hides, the table returns to exactly the frame it had before.
        EXPECT_EQ(table.frame(), before);
    }
}

TEST_F(ChatScreenTest, AWatchWithoutTextsKeepsTheBarInVoiceMode) {
    // With this firmware stored for the bind number, isShowText is false, and the voice button
    // keeps the speak button in place of the text field.
    DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle(
        "favourite_info", "CurrentFirmware", std::string("K5_LED_VORTELIK_1"), kBindNumber);
    open();
    EXPECT_FALSE(chat->isShowText());
    harness.tap(*chat->voiceButton());
    EXPECT_FALSE(chat->speakButton()->isHidden());
    EXPECT_TRUE(chat->textField()->isHidden());
}

TEST_F(ChatScreenTest, MessagesComeBackAsRowsAndAReceivedVoicePlaysOnATap) {
    open();
    record(3.0);
    ASSERT_TRUE(waitForSends(1));
    ASSERT_TRUE(waitForRows(1));
    ASSERT_TRUE(cell(0));
    EXPECT_TRUE(cell(0)->isOwn());
    // The length is shown in whole seconds followed by a double prime.
    EXPECT_EQ(cell(0)->lengthLabel()->text(), "3\u2033");

    // The watch speaks: its poll's refresh brings the row, marked unheard.
    const auto amr = media::AmrConverter::encode(media::ToneInput::generate(2 * 8000, 300.0)).value();
    ASSERT_TRUE(service.watchSendsVoice(kWatch, amr, 2));
    ASSERT_TRUE(service.watchSendsText(kWatch, "hello"));
    // Posting the refresh directly brings the rows without waiting for the poll interval. The
    // three rows are the own voice, the watch's voice and the watch's text.
    core::NotificationCenter::shared().post("refreshIIIIII");
    ASSERT_TRUE(waitFor([&] { return chat->listVoice().size() >= 3; }));
    harness.runPending();
    ASSERT_TRUE(cell(1));
    EXPECT_FALSE(cell(1)->isOwn());
    ASSERT_TRUE(cell(1)->iconImage());
    EXPECT_FALSE(cell(1)->iconImage()->isHidden());
    EXPECT_TRUE(waitFor([&] { return cell(2) && cell(2)->msgLabel()->text() == "hello"; }));

    harness.tap(*cell(1)->listButton());
    ASSERT_TRUE(waitFor([&] { return cell(1)->playingImage()->isAnimating(); }));
    // Starting playback hides the unheard mark.
    EXPECT_TRUE(cell(1)->iconImage()->isHidden());
    const auto files =
        VoiceCachePath::forPath(core::Paths::documents(), chat->listVoice()[1].Path.value_or(""));
    EXPECT_TRUE(std::filesystem::exists(files.decoded));
    savePicture("chat-playing");
    // Moving 2.1 seconds past the start of a 2-second voice ends its playback.
    harness.advance(2.1);
    EXPECT_FALSE(chat->isPlaying());
    EXPECT_FALSE(cell(1)->playingImage()->isAnimating());

    // A second tap on a playing voice stops it.
    harness.tap(*cell(1)->listButton());
    EXPECT_TRUE(chat->isPlaying());
    harness.tap(*cell(1)->listButton());
    EXPECT_FALSE(chat->isPlaying());
    EXPECT_FALSE(cell(1)->playingImage()->isAnimating());

    // An own text joins the picture, then the bar goes back to voice for the recording overlay.
    harness.tap(*chat->voiceButton());
    harness.type(*chat->textField(), "On my way");
    harness.pressReturn(*chat->textField());
    ASSERT_TRUE(waitForRows(4));
    harness.tap(*chat->voiceButton());
    EXPECT_TRUE(
        waitFor([&] { return cell(3) && cell(3)->isOwn() && cell(3)->msgLabel()->text() == "On my way"; }));
    harness.holdDown(*chat->speakButton());
    harness.advance(3.0);
    // The recording overlay stands over the rows on purpose: they are not read while the parent speaks.
    savePicture("chat-recording", {{ui::render::Rule::Covered, "hello", "the recording overlay lies over the rows"}});
    harness.releaseOutside();
}

// The leftover file that can't be decoded doesn't stop playback: a tap fetches the voice again,
// decodes it and plays it.
TEST_F(ChatScreenTest, AVoiceThatFailedToDecodeIsFetchedAgain) {
    open();
    const auto amr = media::AmrConverter::encode(media::ToneInput::generate(8000)).value();
    ASSERT_TRUE(service.watchSendsVoice(kWatch, amr, 1));
    ASSERT_TRUE(waitForRows(1));
    const auto files =
        VoiceCachePath::forPath(core::Paths::documents(), chat->listVoice()[0].Path.value_or(""));
    // An earlier fetch left a broken file and no decoded voice.
    ASSERT_TRUE(core::writeFileInPlace(files.fetched, "broken"));
    harness.tap(*cell(0)->listButton());
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(files.decoded); }));
    EXPECT_TRUE(chat->isPlaying());
}

// A stalled file server keeps the screen working; late answers fill only the cells still showing
// their message, however the list scrolled meanwhile.
TEST_F(ChatScreenTest, FileServerAnswersNeverBlockTheScreenNorLandInAnotherRow) {
    // Twelve texts arrive while the file-server path is stalled. Sending a text still works during
    // the stall.
    constexpr int kTexts = 12;
    for (int i = 0; i < kTexts; ++i)
        ASSERT_TRUE(service.watchSendsText(kWatch, "text " + std::to_string(i)));
    simulator::FaultMode stalled;
    stalled.stall = true;
    service.setFaults(simulator::SimulatedService::kAmrPath, stalled);
    open();
    ASSERT_TRUE(waitForRows(kTexts));
    harness.runPending();
    harness.tap(*chat->voiceButton());
    harness.type(*chat->textField(), "still here");
    harness.pressReturn(*chat->textField());
    EXPECT_TRUE(waitForSends(1));

    // In the second round, answers come after five seconds. The top rows request their bodies,
    // then the scroll to the end reuses their cells before those answers land.
    simulator::FaultMode slow;
    slow.delay = std::chrono::seconds(5);
    service.setFaults(simulator::SimulatedService::kAmrPath, slow);
    navigation->popViewController(false);
    harness.settle();
    open();
    harness.runPending();
    // The top rows ask for their bodies; then the list moves to its end, reusing their cells.
    chat->tableView()->setContentOffset({0, 0});
    harness.runPending();
    chat->tableView()->scrollToRowAtIndexPath({0, kTexts - 1});
    harness.runPending();
    harness.advance(5.0);
    const auto shownRightly = [&] {
        harness.runPending();
        bool all = true;
        for (const auto& path : chat->tableView()->indexPathsForVisibleRows()) {
            const auto row = cell(path.row);
            const std::string expected = "text " + std::to_string(path.row);
            if (!row || row->msgLabel()->text() != expected)
                all = false;
        }
        return all;
    };
    // Each check advances five simulated seconds and then reads every visible row against the text
    // of its own index.
    EXPECT_TRUE(waitFor([&] {
        harness.advance(5.0);
        return shownRightly();
    }));
    service.clearFaults();
}

// The 2-second refresh redraws the list; a text the screen has already fetched stays in its bubble,
// as it was, while its body is fetched again (held back here for longer than the test runs).
TEST_F(ChatScreenTest, EveryRefreshKeepsTheTextsTheBubblesShow) {
    const std::vector<std::string> texts = {"hello", "where are you", "我到学校了"};
    for (const std::string& text : texts)
        ASSERT_TRUE(service.watchSendsText(kWatch, text));
    open();
    ASSERT_TRUE(waitForRows(texts.size()));
    const auto showsItsText = [&](int row) {
        return cell(row) && cell(row)->msgLabel()->text() == texts[static_cast<std::size_t>(row)];
    };
    ASSERT_TRUE(waitFor([&] {
        harness.runPending();
        return showsItsText(0) && showsItsText(1) && showsItsText(2);
    }));
    // The bubble frames are recorded before any refresh, so each redraw can be compared with them.
    std::vector<ui::Rect> bubbles;
    for (int row = 0; row < static_cast<int>(texts.size()); ++row)
        bubbles.push_back(cell(row)->listButton()->frame());

    // Holds every refetch of a body for sixty seconds, longer than the four refreshes take.
    service.setFaults(simulator::SimulatedService::kAmrPath,
                      simulator::FaultMode{.delay = core::seconds(60.0)});
    for (int refresh = 1; refresh <= 4; ++refresh) {
        SCOPED_TRACE(refresh);
        // Each refresh brings one more text, so that its reply is seen to have redrawn the list.
        ASSERT_TRUE(service.watchSendsText(kWatch, "later " + std::to_string(refresh)));
        harness.advance(AudioViewController::kPollInterval);
        // The row count grows by exactly one per refresh, which shows that this refresh's reply
        // redrew the list.
        ASSERT_TRUE(waitFor([&] { return chat->listVoice().size() == texts.size() + refresh; }));
        harness.runPending();
        for (int row = 0; row < static_cast<int>(texts.size()); ++row) {
            SCOPED_TRACE(row);
            EXPECT_TRUE(showsItsText(row));
            EXPECT_EQ(cell(row)->listButton()->frame(), bubbles[static_cast<std::size_t>(row)]);
        }
    }
    service.clearFaults();
}

// A text of three lines, in English or in Chinese, makes its row as high as its bubble needs: the
// time stands below the bubble, nothing reaches into the next row, and the unheard mark stands
// beside the bubble as drawn. A short text keeps the 90-point row.
TEST_F(ChatScreenTest, ALongTextGrowsItsRowWithTheTimeBelowAndTheMarkBesideItsBubble) {
    ui::render::TextLayout::installAsFontMeasurer();
    const std::vector<std::string> texts = {
        "Please pick me up at the school gate after my piano lesson today",
        "今天放学以后我要去同学家写作业晚上七点以前一定回家请不要担心",
        "ok",
    };
    for (const std::string& text : texts)
        ASSERT_TRUE(service.watchSendsText(kWatch, text));
    open();
    ASSERT_TRUE(waitForRows(texts.size()));
    ASSERT_TRUE(waitFor([&] {
        harness.runPending();
        for (int row = 0; row < static_cast<int>(texts.size()); ++row) {
            if (!cell(row) || cell(row)->msgLabel()->text() != texts[static_cast<std::size_t>(row)])
                return false;
        }
        return true;
    }));
    harness.runPending();
    ui::TableView& table = *chat->tableView();
    for (int row = 0; row < static_cast<int>(texts.size()); ++row) {
        SCOPED_TRACE(row);
        const auto shown = cell(row);
        const ui::Rect rowFrame = table.rectForRowAtIndexPath({0, row});
        const ui::Rect bubble = shown->listButton()->frame();
        const ui::Rect text = shown->msgLabel()->frame();
        const ui::Rect time = shown->timeLabel()->frame();
        // The label is at least as tall as the text needs at its own width.
        EXPECT_GE(text.height(), shown->msgLabel()->sizeThatFits({text.width(), 0}).height);
        EXPECT_LE(text.maxY(), bubble.height());
        EXPECT_GE(time.y(), bubble.maxY()) << "the time stands below the bubble";
        EXPECT_LE(time.maxY(), rowFrame.height()) << "nothing reaches into the next row";
        // The unheard mark stands four points to the right of the bubble.
        EXPECT_EQ(shown->iconImage()->frame().x(), bubble.maxX() + 4)
            << "the mark beside the bubble as drawn";
        if (row < 2) {
            // A label more than 2.5 times the font's point size tall is counted as three lines.
            EXPECT_GT(text.height(), 2.5 * shown->msgLabel()->font().pointSize) << "three lines";
            EXPECT_GT(rowFrame.height(), AudioTableViewCell::kRowHeight);
        } else {
            EXPECT_EQ(rowFrame.height(), AudioTableViewCell::kRowHeight);
        }
    }
    savePicture("chat-long-texts");
    // Any text that doesn't fit its label anywhere in the window fails the test.
    for (const auto& cut : ui::render::cutTexts(*harness.window()))
        ADD_FAILURE() << "\"" << cut.text << "\" is cut";
}

// A text bubble is as large as its text as drawn, on the parent's side and the watch's: emoji (drawn
// taller than letters), line breaks of each kind, a long text and a plain one all show whole in their
// labels, measured as the application measures them.
TEST_F(ChatScreenTest, EveryTextShowsWholeInItsBubbleOnEitherSide) {
    ui::render::TextLayout::installAsFontMeasurer();
    const std::vector<std::string> texts = {
        "\U0001F600\U0001F44D\U0001F3FD",
        "a\nb",
        "a\r\nb",
        "a\u2028b",
        "x\n\ny",
        "Please pick me up at the school gate after my piano lesson today",
        "ok",
    };
    struct Sent {
        std::string text;
        bool own;
    };
    std::vector<Sent> sentTexts;
    for (const bool own : {false, true}) {
        for (const std::string& text : texts) {
            // Adds each text straight to the simulated store. An ObjectId of "1001" makes it the
            // parent's own message; an empty one makes it the watch's. The length is the text's
            // size in bytes.
            service.withStore([&](simulator::SimulatorStore& store) {
                simulator::ChatMessages(store).add(kWatch, own ? "1001" : "", simulator::ChatMessages::Kind::Text,
                                                   text, static_cast<long long>(text.size()));
            });
            sentTexts.push_back({text, own});
        }
    }
    open();
    ASSERT_TRUE(waitForRows(sentTexts.size()));
    ui::TableView& table = *chat->tableView();
    for (int row = 0; row < static_cast<int>(sentTexts.size()); ++row) {
        const Sent& expected = sentTexts[static_cast<std::size_t>(row)];
        SCOPED_TRACE(expected.text + (expected.own ? " (own)" : " (the watch's)"));
        table.scrollToRowAtIndexPath({0, row});
        ASSERT_TRUE(waitFor([&] {
            harness.runPending();
            return cell(row) && cell(row)->msgLabel()->text() == expected.text;
        }));
        harness.runPending();
        const auto shown = cell(row);
        EXPECT_EQ(shown->isOwn(), expected.own);
        const ui::Label& label = *shown->msgLabel();
        const ui::Rect bubble = shown->listButton()->frame();
        EXPECT_LE(label.frame().maxX(), bubble.width());
        EXPECT_LE(label.frame().maxY(), bubble.height());
        // Six points must remain below the bubble for the time label.
        EXPECT_LE(bubble.maxY() + 6, table.rectForRowAtIndexPath({0, row}).height()) << "the time below fits";
        for (const auto& cut : ui::render::cutTexts(*shown))
            ADD_FAILURE() << "\"" << cut.text << "\" is cut: it needs " << cut.needed.width << " x "
                          << cut.needed.height << " and gets " << cut.room.width << " x " << cut.room.height;
    }
}

// A list long enough to reach the bottom ends above the hint over the input bar, so the last
// row's time is never drawn under it.
TEST_F(ChatScreenTest, AFullListEndsAboveTheHintOverTheInputBar) {
    ui::render::TextLayout::installAsFontMeasurer();
    constexpr std::size_t kTexts = 8;
    for (std::size_t i = 0; i < kTexts; ++i)
        ASSERT_TRUE(service.watchSendsText(kWatch, "text " + std::to_string(i)));
    open();
    ASSERT_TRUE(waitForRows(kTexts));
    ui::TableView& table = *chat->tableView();
    table.scrollToRowAtIndexPath({0, static_cast<int>(kTexts) - 1});
    harness.runPending();
    ASSERT_GT(table.contentSize().height, table.bounds().height()) << "the rows fill the list";
    // The list's bottom edge is at or above the top of the hint label.
    EXPECT_LE(table.frame().maxY(), chat->speakLabel()->frame().minY());
    savePicture("chat-full-list");
}

// Builds one stored row with a fixed creation time. The path is the watch id, then the row id,
// with ".txt" for msgType "1" and ".amr" otherwise: for example, "2001/2.amr".
AudioModel storedRow(const std::string& id, const std::string& type, const std::string& objectId,
                     const std::string& length, const std::string& msgType) {
    AudioModel row;
    row.DeviceVoiceId = id;
    row.DeviceID = kWatch;
    row.Type = type;
    row.ObjectId = objectId;
    row.Path = std::string(kWatch) + "/" + id + (msgType == "1" ? ".txt" : ".amr");
    row.Length = length;
    row.MsgType = msgType;
    row.CreateTime = "2026/12/16 08:30:15";
    return row;
}

// Stored rows show at once, each by its kind, sender and length.
TEST_F(ChatScreenTest, StoredRowsShowTheirSenderBubbleAndLength) {
    auto& store = DataManager::shareInstance();
    // Two phone-book entries of the same account: the later one names it.
    for (const auto& [id, relationship] : {std::pair{"501", "Papa"}, std::pair{"502", "Daddy"}}) {
        ContactModel contact;
        contact.BindNumber = kBindNumber;
        contact.DeviceContactId = id;
        contact.Relationship = relationship;
        contact.Photo = "1";
        contact.ObjectId = "1001";
        contact.HeadImg = "";
        ASSERT_TRUE(store.addContactTable(contact));
    }
    struct Case {
        AudioModel row;
        bool own;
        std::string name;
        std::string length;
        std::optional<double> bubbleWidth; // none: the layout's
    };
    // Type "3" with ObjectId "1001" is the parent's own row. Type "3" with an unknown account is
    // shown as the watch's row, with an empty name. A stored length of "0" is shown as 1 second.
    // The 15-, 4- and 1-second voices get bubbles 214, 74 and 64 points wide.
    const Case cases[] = {
        {storedRow("1", "3", "1001", "0", "0"), true, "Daddy", "1″", std::nullopt},
        {storedRow("2", "3", "1001", "15", "0"), true, "Daddy", "15″", 214},
        {storedRow("3", "1", "2001", "16", "0"), false, "Lily", "16″", std::nullopt},
        {storedRow("4", "1", "2001", "4", "0"), false, "Lily", "4″", 74},
        {storedRow("5", "3", "1009", "1", "0"), false, "", "1″", 64},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(store.addAudioWithDeviceVoiceId(c.row));
    open();
    harness.runPending();
    ASSERT_EQ(chat->listVoice().size(), std::size(cases));
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(row);
        chat->tableView()->scrollToRowAtIndexPath({0, row});
        harness.runPending();
        const auto shown = cell(row);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->isOwn(), c.own);
        EXPECT_EQ(shown->nameLabel()->text(), c.name);
        EXPECT_EQ(shown->lengthLabel()->text(), c.length);
        // The stored time is shown to the minute: its seconds are dropped.
        EXPECT_EQ(shown->timeLabel()->text(), "2026/12/16 08:30");
        EXPECT_EQ(shown->listButton()->frame().width(),
                  c.bubbleWidth.value_or(shown->layoutBubbleFrame().width()));
        if (!c.own) {
            EXPECT_FALSE(shown->iconImage()->isHidden());
        }
    }
}

// The home poll posts refreshIIIIII on its own thread; the chat asks at once, from the main thread.
TEST_F(ChatScreenTest, ARefreshPostedOnThePollsThreadBringsTheWatchsVoiceAtOnce) {
    open();
    ASSERT_TRUE(chat->listVoice().empty());
    const auto amr = media::AmrConverter::encode(media::ToneInput::generate(8000)).value();
    ASSERT_TRUE(service.watchSendsVoice(kWatch, amr, 1));
    // No time passes: only the refresh can ask now.
    std::thread poll([] { core::NotificationCenter::shared().post("refreshIIIIII"); });
    poll.join();
    ASSERT_TRUE(waitFor([&] { return chat->listVoice().size() == 1; }));
    harness.runPending();
    ASSERT_TRUE(cell(0));
    EXPECT_FALSE(cell(0)->iconImage()->isHidden());
}

TEST_F(ChatScreenTest, AVoiceListThatIsNoArrayStoresNothing) {
    // The VoiceList in these replies is missing, an object and a string. None of them stores any
    // row.
    for (const char* reply : {R"({"Code":1,"Message":""})", R"({"Code":1,"VoiceList":{"DeviceVoiceId":"1"}})",
                              R"({"Code":1,"VoiceList":"x"})"}) {
        SCOPED_TRACE(reply);
        service.setResultText("GetDeviceVoice", std::string(reply));
        open();
        harness.runPending();
        EXPECT_TRUE(DataManager::shareInstance().isSelectAudioTable(std::string(kWatch)).empty());
        navigation->popViewController(false);
        harness.settle();
    }
}

} // namespace
