#pragma once

#include <istream>
#include <optional>
#include <string>

// The password the headless walk signs in with: the QUORVANE_DEMO_PASSWORD environment variable,
// else the first line of the input (standard input), never a command-line argument, which every user
// of the machine can read in the process list. Nothing when neither gives one.
std::optional<std::string> demoPassword(std::istream& input);
