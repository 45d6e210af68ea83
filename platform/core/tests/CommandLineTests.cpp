/*
 * Tests CommandLine through a sample program with one flag and two options. The parse helper
 * builds the program, feeds it an argv, and records the callbacks' effects, the exit code and both
 * output streams. The tests cover accepted forms, help and version output with exit 0, and usage
 * errors that print to the error stream and exit with 2.
 */
#include "platform/core/CommandLine.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Parsed {
    // An empty exit means parse let the program go on. A value is the code the program should end
    // with.
    std::optional<int> exit;
    std::string out;
    std::string err;
    bool headless = false;
    std::string folder;
    // -1 means the port option was never given.
    int port = -1;
};

// A program with a flag, an option taking any value and one refusing what is not a small number.
Parsed parse(std::vector<std::string> arguments) {
    Parsed parsed;
    core::CommandLine line("quorvane-example", "  An example.");
    line.flag("headless", "run without a window", [&] { parsed.headless = true; });
    line.option("screenshots", "FOLDER", "where the pictures go,\nmade when missing",
                [&](const std::string& value) {
                    parsed.folder = value;
                    return true;
                });
    line.option("port", "N", "the port", [&](const std::string& value) {
        // Empty text, more than five characters or any non-digit is refused, so std::stoi below
        // never throws or overflows.
        if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos)
            return false;
        parsed.port = std::stoi(value);
        return true;
    });
    // argv[0] is the program name, and the array ends with a null pointer, as a C argv does.
    arguments.insert(arguments.begin(), "quorvane-example");
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::ostringstream out;
    std::ostringstream err;
    parsed.exit = line.parse(static_cast<int>(arguments.size()), argv.data(), out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

TEST(CommandLine, TakesTheDeclaredOptions) {
    const Parsed none = parse({});
    EXPECT_FALSE(none.exit);
    EXPECT_FALSE(none.headless);
    EXPECT_EQ(none.port, -1);

    // Both forms of a value are accepted: a separate argument and one joined by '='.
    const Parsed all = parse({"--headless", "--screenshots", "/tmp/shots", "--port=6699"});
    EXPECT_FALSE(all.exit);
    EXPECT_TRUE(all.headless);
    EXPECT_EQ(all.folder, "/tmp/shots");
    EXPECT_EQ(all.port, 6699);
    EXPECT_EQ(all.out + all.err, "");
}

TEST(CommandLine, HelpAndVersionGoToStandardOutputAndEndWithZero) {
    // --help is answered even after a valid option and before an unknown one, with exit 0 and
    // nothing on the error stream.
    const Parsed help = parse({"--port", "1", "--help", "--bogus"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_EQ(help.err, "");
    // rfind with position 0 checks that the output starts with the usage line.
    EXPECT_EQ(help.out.rfind("usage: quorvane-example [--headless] [--screenshots FOLDER] [--port N]\n", 0),
              0u)
        << help.out;
    // The second line of a description with a newline is indented to the description column.
    EXPECT_NE(help.out.find("  --screenshots FOLDER  where the pictures go,\n"
                            "                        made when missing\n"),
              std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("  --help                show this text and exit\n"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("  An example.\n"), std::string::npos) << help.out;

    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out, std::string("quorvane-example ") + core::projectVersion() + "\n");
    EXPECT_EQ(version.err, "");
}

TEST(CommandLine, ErrorsGoToStandardErrorAndEndWithTwo) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "quorvane-example: unknown option '--bogus'\n"},
        {{"-x"}, "quorvane-example: unknown option '-x'\n"},
        {{"--headless=yes"}, "quorvane-example: option '--headless' takes no value\n"},
        {{"--screenshots"}, "quorvane-example: option '--screenshots' needs a value\n"},
        {{"--port", "66a"}, "quorvane-example: invalid value '66a' for --port\n"},
        {{"--port="}, "quorvane-example: invalid value '' for --port\n"},
        {{"stray"}, "quorvane-example: unexpected argument 'stray'\n"},
        {{"--headless", "--", "stray"}, "quorvane-example: unexpected argument 'stray'\n"},
    };
    for (const auto& [arguments, message] : cases) {
        const Parsed parsed = parse(arguments);
        EXPECT_EQ(parsed.exit, 2) << arguments.front();
        EXPECT_EQ(parsed.out, "") << arguments.front();
        // The message comes first on the error stream, and the usage text follows it.
        EXPECT_EQ(parsed.err.rfind(message, 0), 0u) << parsed.err;
        EXPECT_NE(parsed.err.find("usage: quorvane-example"), std::string::npos) << parsed.err;
    }
}

} // namespace
