/*
 * Runs the built simulator program as a child process and checks it from outside. The first test
 * starts it with every port set to 0 and a temporary data folder. It reads the first line the
 * program prints through a pipe, stops it with SIGTERM, and expects a clean exit and a database
 * file. The second test expects an unknown option to end the program with status 2.
 */
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(SimulatorProgram, StartsWithAPortAndADataFolderAndSaysWhereItListens) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("quorvane-sim-" + std::to_string(getpid()));
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        execl(QUORVANE_SIMULATOR_PROGRAM, QUORVANE_SIMULATOR_PROGRAM, "--port", "0", "--files-port", "0",
              "--push-port", "0", "--data", data.c_str(), nullptr);
        // Reached only if execl fails; it keeps the child from going on to run the test's own
        // code.
        _exit(127);
    }
    // The write end is closed here so that fgets sees end of file if the child exits without
    // printing.
    close(output[1]);
    FILE* lines = fdopen(output[0], "r");
    std::array<char, 512> line{};
    const bool said = fgets(line.data(), line.size(), lines) != nullptr;
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    fclose(lines);

    ASSERT_TRUE(said);
    const std::string text = line.data();
    EXPECT_EQ(text.rfind("Simulated service listening on http://127.0.0.1:", 0), 0u) << text;
    EXPECT_NE(text.find("/Client"), std::string::npos) << text;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(data / "simulator.sqlite"));
    std::filesystem::remove_all(data);
}

TEST(SimulatorProgram, RefusesAnUnknownOption) {
    const std::string command = std::string(QUORVANE_SIMULATOR_PROGRAM) + " --bogus 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

} // namespace
