#pragma once
// Runs the game binary the tests were built with, as a player or a script would from a shell,
// and collects what it printed.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace testing_support {

struct GameRun {
    int exitCode = -1;   // -1 when the game could not be started or did not exit by itself
    std::string output;  // stdout and stderr together
};

/// `prefix` goes before the binary on the shell line (environment settings, `env -u ...`).
inline GameRun RunGame(const std::string& args, const std::string& prefix = "") {
    const std::string command = prefix + (prefix.empty() ? "" : " ") + SA_GAME_BINARY + " " + args + " 2>&1";
    GameRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), pipe)) r.output += buf.data();
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

/// A temporary path of this process's own: two test runs at once (two checkouts on one
/// machine) must not share a file.
inline std::string TempPath(const std::string& prefix, const std::string& name) {
    return ::testing::TempDir() + "/" + prefix + "-" + std::to_string(getpid()) + "-" + name;
}

}  // namespace testing_support
