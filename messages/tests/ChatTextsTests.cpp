/*
 * Checks the pure helpers behind the chat screens against fixed tables: where voice files are
 * cached, how text length is counted, which level-meter picture, bubble picture and bubble
 * geometry a value selects, and how a timestamp is shortened. Each test feeds literal inputs
 * straight to the helper and compares every output, so a changed threshold or naming rule shows up
 * as a named failing case.
 */
#include "messages/ChatTexts.h"
#include "messages/VoiceCachePath.h"
#include "platform/core/Text.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(VoiceCachePath, NamesStayInDocumentsAndApartFromEachOther) {
    const std::filesystem::path documents = "/home/u/Documents";
    struct Case {
        const char* what;
        std::string path;
        // A "#" in fetched marks a case whose three names are all expected to come from the
        // digest, so decoded and textMark then go unchecked as literals.
        std::string fetched, decoded, textMark; // names inside documents; "#" stands for the digest
        // Only used for digest names: the extension kept on the fetched file, such as ".amr", and
        // empty when the path has none.
        std::string ending = "";
    };
    // Paths of exactly one folder and one name, with no "-" in the folder, become "folder-name";
    // every other shape falls back to "q-" plus the MD5 hex of the whole path.
    const Case cases[] = {
        {"plain voice", "2001/9001.amr", "2001-9001.amr", "2001-9001.wav", "2001-9001.txt"},
        {"plain text", "2001/9002.txt", "2001-9002.txt", "2001-9002.wav", "2001-9002.txt"},
        {"no \".\"", "2001/9003", "2001-9003", "2001-9003.wav", "2001-9003.txt"},
        {"no \"/\"", "9001.amr", "#", "#", "#", ".amr"},
        {"a leading \"/\"", "/Upload/9001.amr", "#", "#", "#", ".amr"},
        {"\"..\"", "../..", "#", "#", "#"},
        {"three parts", "2001/x/9001.amr", "#", "#", "#", ".amr"},
        {"a \"-\" in the folder part", "20-01/9001.amr", "#", "#", "#", ".amr"},
        {"empty", "", "#", "#", "#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto files = VoiceCachePath::forPath(documents, c.path);
        // Every name stays directly inside documents, even for "../..", a leading "/" or an empty
        // path.
        for (const auto& file : {files.fetched, files.decoded, files.textMark})
            EXPECT_EQ(file.parent_path(), documents);
        if (c.fetched == "#") {
            // For "9001.amr" the fetched name is "q-" + md5Hex("9001.amr") + ".amr", while decoded
            // and textMark take ".wav" and ".txt" in place of any ending.
            const std::string hashed = "q-" + core::md5Hex(c.path);
            EXPECT_EQ(files.fetched.filename(), hashed + c.ending);
            EXPECT_EQ(files.decoded.filename(), hashed + ".wav");
            EXPECT_EQ(files.textMark.filename(), hashed + ".txt");
        } else {
            EXPECT_EQ(files.fetched.filename(), c.fetched);
            EXPECT_EQ(files.decoded.filename(), c.decoded);
            EXPECT_EQ(files.textMark.filename(), c.textMark);
        }
    }
    // Paths that a plain join would run together keep files of their own.
    EXPECT_NE(VoiceCachePath::forPath(documents, "a-b/c").fetched,
              VoiceCachePath::forPath(documents, "a/b-c").fetched);
}

TEST(ChatTexts, TextLengthsCountUtf16AsSent) {
    struct Case {
        const char* text;
        std::size_t units;
        long long sentLength;
    };
    const Case cases[] = {
        {"abc", 3, 3}, {"中", 1, 2}, {"\u4E00", 1, 1}, {"é", 1, 1}, {"", 0, 0}, {"😀", 2, 3}, {"a中b", 3, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chat::utf16Units(c.text), c.units) << c.text;
        EXPECT_EQ(chat::textMessageLength(c.text), c.sentLength) << c.text;
    }
}

TEST(ChatTexts, TheLevelMeterPictureFollowsItsBounds) {
    // Converts an amplitude to decibels, e.g. 0.5 gives about -6.02 dB, which must pick frame 09.
    const auto db = [](double level) { return 20.0 * std::log10(level); };
    // -1e9 dB and 0 dB pin the lowest and highest frames; 0.059 and 0.0601 sit on either side of
    // the bound between frames 02 and 03.
    EXPECT_EQ(chat::recordLevelImage(-1e9), "record_animate_01.png");
    EXPECT_EQ(chat::recordLevelImage(db(0.059)), "record_animate_02.png");
    EXPECT_EQ(chat::recordLevelImage(db(0.0601)), "record_animate_03.png");
    EXPECT_EQ(chat::recordLevelImage(db(0.5)), "record_animate_09.png");
    EXPECT_EQ(chat::recordLevelImage(db(0.829)), "record_animate_13.png");
    EXPECT_EQ(chat::recordLevelImage(0.0), "record_animate_14.png");
}

TEST(ChatTexts, BubblesByLength) {
    struct Case {
        long long seconds;
        bool own;
        std::optional<double> x, width;
        const char* image;
    };
    // With a 320-point width, own bubbles end at x + width = 270 (206 + 64, 126 + 144, 56 + 214),
    // replies start at 64, and 0 or 16 seconds get no bubble.
    const Case cases[] = {
        {1, true, 206, 64, "send_1"},
        {4, false, 64, 74, "reply_2"},
        {7, true, 126, 144, "send_3"},
        {10, false, 64, 104, "reply_4"},
        {15, true, 56, 214, "send_5"},
        {0, true, std::nullopt, std::nullopt, ""},
        {16, false, std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const auto bubble = chat::voiceBubble(c.seconds, c.own, 320);
        ASSERT_EQ(bubble.has_value(), c.x.has_value()) << c.seconds;
        if (bubble) {
            EXPECT_EQ(bubble->x, *c.x) << c.seconds;
            EXPECT_EQ(bubble->width, *c.width) << c.seconds;
            EXPECT_EQ(bubble->image, c.image) << c.seconds;
        }
    }
    // Text bubbles switch to the "send_msg_" pictures for longer texts (24 gives 5, 25 gives 6),
    // and a length of 0 gives none.
    EXPECT_EQ(chat::textBubbleImage(3, true), "send_2");
    EXPECT_EQ(chat::textBubbleImage(24, true), "send_msg_5");
    EXPECT_EQ(chat::textBubbleImage(25, true), "send_msg_6");
    EXPECT_EQ(chat::textBubbleImage(5, false), "reply_3");
    EXPECT_EQ(chat::textBubbleImage(0, false), std::nullopt);
    // Only the seconds are dropped; a string too short to hold them comes back unchanged.
    EXPECT_EQ(chat::shownTime("2026/12/16 00:44:21"), "2026/12/16 00:44");
    EXPECT_EQ(chat::shownTime("2026/12"), "2026/12");
}

} // namespace
