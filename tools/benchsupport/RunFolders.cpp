/*
 * Derives the run's folder from the benchmark name and the pid, removes any leftover under that
 * name, and creates both subfolders. The destructor removes the whole tree and ignores any errors.
 */
#include "tools/benchsupport/RunFolders.h"

#include <string>
#include <unistd.h>

namespace benchsupport {

RunFolders::RunFolders(std::string_view benchmark)
    : folder_(std::filesystem::temp_directory_path() /
              ("quorvane-" + std::string(benchmark) + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(home());
    std::filesystem::create_directories(service());
}

RunFolders::~RunFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

} // namespace benchsupport
