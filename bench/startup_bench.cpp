// Time to the first frame of a match from a fresh process, as a player's start really is: every
// run execs build/snake-arena anew (nothing painted or synthesized yet, nothing warm but the
// disk cache), headless, and reads back the "first-frame-ms" it prints (from the top of main to
// the end of the first frame) next to the wall time of the whole exec measured here. Runs with
// the content jobs on every core alternate with runs forced serial (SA_JOBS=1), so the busy
// machine weighs on both alike; the medians and their ratio are the figures.
//
// The game binary is found beside this one, or at SA_GAME_BINARY.
// The last row loads the match scene again in this process, with the content already made.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/run_objects.hpp"
#include "content/scenes.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "profile/profile_store.hpp"

extern char** environ;

namespace {

std::filesystem::path GameBinary() {
    if (const char* env = std::getenv("SA_GAME_BINARY"); env && *env) return env;
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "snake-arena";
}

struct StartTimes {
    double firstFrameMs = 0;  // the game's own figure, from main to the end of the first frame
    double execMs = 0;        // spawn to exit, measured outside
};

/// One fresh headless start into a match, with SA_JOBS set to `jobs` (empty: the automatic count).
std::optional<StartTimes> StartOnce(const std::filesystem::path& game, const std::filesystem::path& profile,
                                    const std::string& jobs) {
    std::filesystem::remove(profile);
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {game.string(), "--headless", "--frames", "1", "--match", "0", "--seed", "1",
                                     "--stats", "--log", "/dev/null", "--profile", profile.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("SA_JOBS=", 0) != 0) env.emplace_back(*e);
    if (!jobs.empty()) env.push_back("SA_JOBS=" + jobs);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    const std::size_t at = text.find("first-frame-ms: ");
    if (at == std::string::npos) return std::nullopt;
    StartTimes t;
    t.firstFrameMs = std::strtod(text.c_str() + at + 16, nullptr);
    t.execMs = std::chrono::duration<double, std::milli>(end - begin).count();
    return t;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void BM_TimeToFirstFrame_FreshProcess(benchmark::State& state) {
    const std::filesystem::path game = GameBinary();
    if (!std::filesystem::exists(game)) {
        state.SkipWithError(("no game binary at " + game.string() + " (set SA_GAME_BINARY)").c_str());
        return;
    }
    const std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("sa-startup-bench-" + std::to_string(getpid()) + ".dat");
    const int pairs = static_cast<int>(state.range(0));
    std::vector<double> frame, exec, frameSerial, execSerial;
    for (auto _ : state) {
        for (int i = 0; i < pairs; ++i) {
            auto parallel = StartOnce(game, profile, "");
            auto serial = StartOnce(game, profile, "1");
            if (!parallel || !serial) {
                state.SkipWithError("the game did not start, or printed no first-frame-ms");
                break;
            }
            frame.push_back(parallel->firstFrameMs);
            exec.push_back(parallel->execMs);
            frameSerial.push_back(serial->firstFrameMs);
            execSerial.push_back(serial->execMs);
        }
        state.SetIterationTime(Median(exec) / 1000.0);
    }
    std::filesystem::remove(profile);
    if (frame.empty()) return;
    const auto [lo, hi] = std::minmax_element(frame.begin(), frame.end());
    state.counters["first_frame_ms"] = Median(frame);
    state.counters["first_frame_ms_min"] = *lo;
    state.counters["first_frame_ms_max"] = *hi;
    state.counters["exec_ms"] = Median(exec);
    state.counters["serial_first_frame_ms"] = Median(frameSerial);
    state.counters["serial_exec_ms"] = Median(execSerial);
    state.counters["serial_over_parallel"] = Median(frameSerial) / std::max(Median(frame), 1e-9);
}
BENCHMARK(BM_TimeToFirstFrame_FreshProcess)->Arg(15)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MatchSceneLoad_Warm(benchmark::State& state) {
    engine::log::SetStderrEnabled(false);
    Zendrik::ProfileStore::UseInMemoryOnly();
    for (auto _ : state) {
        engine::Random::Seed(1);
        engine::Runtime rt;
        content::RegisterScenes(rt, content::LaunchSettings{});
        content::EnsureRunObjects(rt);  // what the start-up scene leaves for the match
        rt.LoadSceneNow("Game");
        rt.Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(rt.ObjectCount());
    }
}
BENCHMARK(BM_MatchSceneLoad_Warm)->Unit(benchmark::kMillisecond);

}  // namespace
