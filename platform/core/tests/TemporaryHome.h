#pragma once

#include <filesystem>
#include <gtest/gtest.h>

namespace core::testing {

// A fresh application home in a temporary folder for each test, removed afterwards. The settings
// and the configuration are reloaded from it, and the environment variables the core reads are
// cleared so that the developer's own never leak in.
class TemporaryHome : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& home() const { return home_; }

private:
    std::filesystem::path home_;
};

} // namespace core::testing
