#pragma once

#include <filesystem>
#include <string_view>

namespace benchsupport {

// A fresh folder of one run under the temporary folder, named after the benchmark and the process,
// holding the application's home and the simulated service's data; removed with the object.
class RunFolders {
public:
    explicit RunFolders(std::string_view benchmark);
    ~RunFolders();
    RunFolders(const RunFolders&) = delete;
    RunFolders& operator=(const RunFolders&) = delete;

    std::filesystem::path home() const { return folder_ / "home"; }
    std::filesystem::path service() const { return folder_ / "service"; }

private:
    std::filesystem::path folder_;
};

} // namespace benchsupport
