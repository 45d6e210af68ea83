#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace core {

// The long options of a program, parsed with getopt_long, and the usage text written from them.
// Every program gets --help (the usage on standard output, exit status 0) and --version; an unknown
// option, a missing or refused value, or an argument that is no option is reported on standard error
// with the usage, exit status 2. Options are declared before parse(), which runs once, on the thread
// that starts the program (getopt_long keeps its state in globals).
class CommandLine {
public:
    // Takes an option's value; answers false when it refuses it.
    using TakeValue = std::function<bool(const std::string& value)>;

    // The summary is the usage's text after its option list, lines without a final line break.
    CommandLine(std::string program, std::string summary);

    // A help text of several lines is indented under its first line in the usage.
    void flag(std::string name, std::string help, std::function<void()> set);
    void option(std::string name, std::string valueName, std::string help, TakeValue take);

    // Nothing when the program should go on; else the exit status (after --help, --version or an
    // error, whose texts it has written).
    std::optional<int> parse(int argc, char** argv, std::ostream& out, std::ostream& err) const;
    std::optional<int> parse(int argc, char** argv) const;

    std::string usage() const;

private:
    struct Option {
        std::string name;
        std::string valueName; // empty for a flag
        std::string help;
        TakeValue take;
    };

    std::string program_;
    std::string summary_;
    std::vector<Option> options_;
};

// The project's version, as --version prints it.
const char* projectVersion();

} // namespace core
