/*
 * Turns the declared options into a getopt_long table, runs the scan, and hands each value to its
 * option's callback. The same declarations write the usage text, which parse prints for --help and
 * after every refusal. Declaration order fixes both the order of the usage and the code
 * getopt_long answers for each option. The exit status is 0 after --help or --version, 2 after a
 * refusal, and none when the program should go on.
 */
#include "platform/core/CommandLine.h"

#include <algorithm>
#include <getopt.h>
#include <iostream>
#include <sstream>

namespace core {
namespace {

// getopt_long answers these for the two options every program has; declared options answer their
// index from kFirstDeclared on.
constexpr int kHelp = 1;
constexpr int kVersion = 2;
// parse subtracts this again to index options_: the third declared option answers 18.
constexpr int kFirstDeclared = 16;

} // namespace

CommandLine::CommandLine(std::string program, std::string summary)
    : program_(std::move(program)), summary_(std::move(summary)) {}

void CommandLine::flag(std::string name, std::string help, std::function<void()> set) {
    // A flag is an option with no value name, so parse declares it no_argument; its callback
    // ignores the empty value and never refuses.
    options_.push_back({std::move(name), "", std::move(help), [set = std::move(set)](const std::string&) {
                            set();
                            return true;
                        }});
}

void CommandLine::option(std::string name, std::string valueName, std::string help, TakeValue take) {
    options_.push_back({std::move(name), std::move(valueName), std::move(help), std::move(take)});
}

std::string CommandLine::usage() const {
    std::ostringstream text;
    text << "usage: " << program_;
    for (const auto& option : options_)
        text << " [--" << option.name << (option.valueName.empty() ? "" : " " + option.valueName) << "]";
    text << "\n";
    std::vector<std::string> heads;
    for (const auto& option : options_)
        heads.push_back("--" + option.name + (option.valueName.empty() ? "" : " " + option.valueName));
    heads.push_back("--help");
    heads.push_back("--version");
    // heads[i] belongs to options_[i]. The widest head fixes the column where every help starts:
    // with heads of 8 and 9 characters, the shorter one gets 3 spaces of padding.
    std::size_t width = 0;
    for (const auto& head : heads)
        width = std::max(width, head.size());
    // A help of several lines continues under its first.
    const auto line = [&](const std::string& head, const std::string& help) {
        text << "  " << head << std::string(width - head.size() + 2, ' ');
        for (const char c : help)
            text << c << (c == '\n' ? std::string(width + 4, ' ') : "");
        text << "\n";
    };
    for (std::size_t i = 0; i < options_.size(); ++i)
        line(heads[i], options_[i].help);
    line("--help", "show this text and exit");
    line("--version", "show the version and exit");
    if (!summary_.empty())
        text << summary_ << "\n";
    return text.str();
}

std::optional<int> CommandLine::parse(int argc, char** argv, std::ostream& out, std::ostream& err) const {
    std::vector<::option> table;
    for (std::size_t i = 0; i < options_.size(); ++i) {
        table.push_back({options_[i].name.c_str(),
                         options_[i].valueName.empty() ? no_argument : required_argument, nullptr,
                         kFirstDeclared + static_cast<int>(i)});
    }
    table.push_back({"help", no_argument, nullptr, kHelp});
    table.push_back({"version", no_argument, nullptr, kVersion});
    table.push_back({nullptr, 0, nullptr, 0});

    const auto refuse = [&](const std::string& problem) {
        err << program_ << ": " << problem << "\n" << usage();
        return 2;
    };
    // "+": stop at the first argument that is no option, instead of moving it to the end; ":": report
    // a missing value apart from an unknown option. opterr 0: the messages are ours.
    opterr = 0;
    optind = 0; // a fresh scan (GNU), also when a test parses twice
    for (;;) {
        // The argument getopt_long is about to read, kept so that errors can quote it. Before the
        // first call optind is 0, but the scan starts at argv[1].
        const int previous = optind == 0 ? 1 : optind;
        const int found = getopt_long(argc, argv, "+:", table.data(), nullptr);
        if (found == -1)
            break;
        if (found == kHelp) {
            out << usage();
            return 0;
        }
        if (found == kVersion) {
            out << program_ << " " << projectVersion() << "\n";
            return 0;
        }
        if (found == ':')
            return refuse(std::string("option '") + argv[previous] + "' needs a value");
        if (found == '?') {
            const std::string given = argv[previous];
            // getopt_long also answers '?' for a flag given a value, as in --verbose=1; matching
            // the part before '=' against the declared flags tells that case apart.
            const std::string name = given.substr(0, given.find('='));
            const bool isFlag = std::ranges::any_of(options_, [&](const Option& option) {
                return "--" + option.name == name && option.valueName.empty();
            });
            return refuse(
                (isFlag ? "option '" + name + "' takes no value" : "unknown option '" + given + "'"));
        }
        const Option& declared = options_[static_cast<std::size_t>(found - kFirstDeclared)];
        // optarg is null for a flag, whose callback then gets an empty string.
        const std::string value = optarg ? optarg : "";
        if (!declared.take(value))
            return refuse("invalid value '" + value + "' for --" + declared.name);
    }
    // '+' stops the scan at the first non-option or after '--', and nothing can declare positional
    // arguments, so anything left over is refused.
    if (optind < argc)
        return refuse(std::string("unexpected argument '") + argv[optind] + "'");
    return std::nullopt;
}

std::optional<int> CommandLine::parse(int argc, char** argv) const {
    return parse(argc, argv, std::cout, std::cerr);
}

const char* projectVersion() {
    return QUORVANE_VERSION;
}

} // namespace core
