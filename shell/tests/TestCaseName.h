#pragma once

#include <gtest/gtest.h>
#include <string>

namespace shell::testing {

// Table cases are named after their name field, in test names and in failure messages.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& test) {
    return test.param.name;
}

} // namespace shell::testing
