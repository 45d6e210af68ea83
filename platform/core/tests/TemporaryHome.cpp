/*
 * Gives each test an empty home folder made by mkdtemp under the system temporary folder. It
 * points Paths at that folder and reloads the shared settings and configuration from it. Teardown
 * flushes pending settings writes before deleting the folder.
 */
#include "platform/core/tests/TemporaryHome.h"

#include "platform/core/Configuration.h"
#include "platform/core/Paths.h"
#include "platform/core/UserSettings.h"

#include <cstdlib>
#include <string>

namespace core::testing {

namespace {

// Each of these is unset before every test, so a value set in the developer's shell never reaches
// a test; a variable the core reads but left out here would still leak in.
constexpr const char* environmentRead[] = {"QUORVANE_HOME",
                                           "QUORVANE_RESOURCES",
                                           "QUORVANE_SERVICE_ENDPOINT",
                                           "QUORVANE_SERVICE_NAMESPACE",
                                           "QUORVANE_FILE_SERVER_HOST",
                                           "QUORVANE_PUSH_CHANNEL",
                                           "QUORVANE_PREFERRED_LANGUAGES",
                                           "QUORVANE_LATITUDE",
                                           "QUORVANE_LONGITUDE",
                                           "QUORVANE_APP_VERSION",
                                           "QUORVANE_CAMERA",
                                           "QUORVANE_PHOTO_LIBRARY",
                                           "LANGUAGE",
                                           "LANG"};

} // namespace

void TemporaryHome::SetUp() {
    for (const char* name : environmentRead)
        ::unsetenv(name);
    std::string folder = (std::filesystem::temp_directory_path() / "quorvane-test-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, which is why the string's own buffer is
    // passed. On failure the test stops before any home is set.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    home_ = folder;
    Paths::setHome(home_);
    // Both reloads follow setHome so that they read from the new folder rather than the previous
    // test's.
    UserSettings::reload();
    Configuration::reload();
}

void TemporaryHome::TearDown() {
    UserSettings::shared().synchronize(); // a write still due would make the home again
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of teardown.
    std::filesystem::remove_all(home_, error);
}

} // namespace core::testing
