#pragma once

#include <string>

namespace exerciser {

// A broken invariant: its kind (what the counts of a long run group by) and what was seen.
struct Fault {
    std::string kind;
    std::string detail;
};

} // namespace exerciser
