#pragma once

#include <string>
#include <vector>

namespace core {

// Environment variables the process sets to tell its own libraries how to start, which the programs
// it starts (a desktop's URL handler) must not inherit from it.
class OwnEnvironment {
public:
    // Sets the variable unless the environment names it already (then the user's setting stands,
    // and is passed on). Only before any thread starts: setenv is not safe beside readers of the
    // environment.
    static void set(const std::string& name, const std::string& value);
    // The environment as "NAME=value" entries, without the variables set here: for a program the
    // process starts. Any thread.
    static std::vector<std::string> forChildren();
};

} // namespace core
