#include "platform/core/OwnEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

bool passedOn(const std::string& entry) {
    const auto entries = core::OwnEnvironment::forChildren();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// What the process sets for its own libraries is its own; the user's settings, of the same names or
// others, reach the programs it starts as they stand.
TEST(OwnEnvironment, WhatTheProcessSetsItselfIsNotPassedOn) {
    const std::string stem = "QUORVANE_OWN_" + std::to_string(::getpid());
    const std::string own = stem + "_SET";
    const std::string users = stem + "_USERS";
    const std::string other = stem + "_OTHER";
    ASSERT_EQ(::setenv(users.c_str(), "theirs", 1), 0);
    ASSERT_EQ(::setenv(other.c_str(), "kept", 1), 0);

    core::OwnEnvironment::set(own, "1");
    core::OwnEnvironment::set(users, "ours");

    ASSERT_NE(std::getenv(own.c_str()), nullptr);
    EXPECT_STREQ(std::getenv(own.c_str()), "1");
    EXPECT_STREQ(std::getenv(users.c_str()), "theirs");
    EXPECT_FALSE(passedOn(own + "=1"));
    EXPECT_TRUE(passedOn(users + "=theirs"));
    EXPECT_TRUE(passedOn(other + "=kept"));
    const auto entries = core::OwnEnvironment::forChildren();
    EXPECT_TRUE(std::none_of(entries.begin(), entries.end(),
                             [&](const std::string& entry) { return entry.starts_with(own + "="); }));
}

} // namespace
