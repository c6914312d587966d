// snake-arena: the command line, the host choice and the run's statistics.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/options.hpp"
#include "content/assets.hpp"
#include "content/scenes.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/notice.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/platform/headless_host.hpp"
#include "engine/audio/audio.hpp"
#if SA_HAS_DESKTOP
#include "engine/audio/openal/openal_mixer.hpp"
#include "engine/platform/desktop/desktop_host.hpp"
#endif
#include "engine/prefs/profile_path.hpp"
#include "engine/prefs/window_memory.hpp"
#include "match/match_report.hpp"
#include "profile/profile_store.hpp"
#include "match/replay_file.hpp"
#include "match/replay_host.hpp"
#include "match/replay_recorder.hpp"
#include "menu/settings_player.hpp"
#if SA_HAS_WEB
#include "app/web_probe.hpp"
#include "engine/audio/openal/openal_mixer.hpp"
#include "engine/platform/web/page.hpp"
#include "engine/platform/web/web_host.hpp"
#include "engine/prefs/file_mirror.hpp"
#include "engine/prefs/storage_mirror.hpp"
#include "engine/prefs/web/local_storage.hpp"
#endif

namespace {

constexpr const char* kVersion = "snake-arena 0.1.0";

void PrintStats(const engine::Host& host, engine::Runtime& runtime, double firstFrameMs = -1) {
    const engine::FrameStats& s = host.stats();
    std::size_t snakes = runtime.FindGameObjectsWithTag("PlayerHead").size() +
                         runtime.FindGameObjectsWithTag("BotHead").size();
    std::printf("frames: %zu\n", s.Count());
    std::printf("sim-ms-mean: %.4f\n", s.Mean());
    std::printf("sim-ms-p50: %.4f\n", s.Quantile(0.5));
    std::printf("sim-ms-p99: %.4f\n", s.Quantile(0.99));
    std::printf("sim-ms-p99.9: %.4f\n", s.Quantile(0.999));
    std::printf("sim-ms-max: %.4f\n", s.Max());
    std::printf("live-snakes: %zu\n", snakes);
    std::printf("trigger-volumes: %zu\n", runtime.physics().world().EnabledCount());
    std::printf("draw-calls-per-frame: %.2f\n", host.DrawCallsPerFrame());
    if (firstFrameMs >= 0) std::printf("first-frame-ms: %.2f\n", firstFrameMs);
    std::printf("state-hash: %016llx\n", static_cast<unsigned long long>(runtime.StateHash()));
    std::printf("scene: %s\n", runtime.activeSceneName().c_str());
}

/// main's early exits. In the browser the program must end for real, or the page never hears it.
int Finish(int code) {
#if SA_HAS_WEB
    return engine::web::ExitNow(code);
#else
    return code;
#endif
}

/// Where the log goes. A window run writes it to a small file in the state folder and shows the
/// player only the lines meant for them; headless runs and tools (tests, CI) keep it on stderr.
/// `--log -` puts everything on stderr, `--log FILE` writes FILE too. False when FILE cannot be
/// written (said on stderr).
bool SetUpLog(const app::Options& opt, bool windowRun) {
    if (opt.logPath && *opt.logPath == "-") {
        engine::log::SetStderr(engine::log::Stderr::Everything);
        return true;
    }
    if (opt.logPath) {
        if (!engine::log::OpenFile(*opt.logPath)) {
            std::fprintf(stderr, "snake-arena: cannot write the log file %s\n%s", opt.logPath->c_str(), app::UsageText());
            return false;
        }
        if (windowRun) engine::log::SetStderr(engine::log::Stderr::PlayerLines);
        return true;
    }
    if (!windowRun) return true;
    engine::log::SetStderr(engine::log::Stderr::PlayerLines);
    const std::filesystem::path file = engine::log::DefaultFilePath();
    std::string error = "no home folder";
    if (file.empty() || !engine::log::OpenRotatingFile(file, engine::log::kFileLimitBytes, error)) {
        std::fprintf(stderr, "snake-arena: cannot write the log file %s (%s); --log - shows the log here\n",
                     file.empty() ? "in the state folder" : file.c_str(), error.c_str());
        return true;
    }
    engine::Log("--- {0}: a new run ---", kVersion);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainEntered = std::chrono::steady_clock::now();  // start-up is timed from here
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "snake-arena: %s\n%s", parsed.error.c_str(), app::UsageText());
        return Finish(2);
    }
    const app::Options& opt = parsed.options;
    if (opt.help) {
        std::fputs(app::UsageText(), stdout);
        return Finish(0);
    }
    if (opt.version) {
        std::puts(kVersion);
        return Finish(0);
    }
#if SA_HAS_DESKTOP
    // A player's run; headless runs and --print-profile serve tests, tools and CI.
    const bool windowRun = !opt.headless && !opt.printProfile;
#else
    const bool windowRun = false;
#endif
    if (!SetUpLog(opt, windowRun)) return Finish(2);

    if (opt.reportPath)
        if (auto bad = Zendrik::match_report::CheckPath(*opt.reportPath)) {
            std::fprintf(stderr, "snake-arena: %s\n%s", bad->c_str(), app::UsageText());
            return Finish(2);
        }

    if (opt.recordPath)
        if (auto bad = Zendrik::match_report::CheckPath(*opt.recordPath)) {
            std::fprintf(stderr, "snake-arena: %s\n%s", bad->c_str(), app::UsageText());
            return Finish(2);
        }

    engine::ScriptedInput script;
    std::optional<Zendrik::ReplayFile> replay;
    if (opt.replayPath) {
        auto loaded = Zendrik::ReplayFile::Load(*opt.replayPath, kVersion);
        if (auto* bad = std::get_if<std::string>(&loaded)) {
            std::fprintf(stderr, "snake-arena: %s\n", bad->c_str());
            return Finish(2);
        }
        replay = std::move(std::get<Zendrik::ReplayFile>(loaded));
        if (auto err = script.Parse(replay->input)) {
            std::fprintf(stderr, "snake-arena: replay file %s: %s\n", opt.replayPath->c_str(), err->c_str());
            return Finish(2);
        }
    }
    if (opt.inputFile) {
        if (auto err = script.LoadFile(*opt.inputFile)) {
            std::fprintf(stderr, "snake-arena: %s\n%s", err->c_str(), app::UsageText());
            return Finish(2);
        }
    }

    const bool touch = replay ? replay->touch : opt.touch;
    // The art and sound take the other cores while this thread opens the window and the profile
    // (whose first save waits on the disk).
    if (!opt.printProfile) content::BeginGenerating();

    // The profile: the user's --profile path as given, else the per-user data folder.
    std::filesystem::path profilePath = opt.profilePath ? std::filesystem::path(*opt.profilePath) : engine::prefs::DefaultProfilePath();

    engine::Runtime runtime;
    engine::HostConfig config;
    config.maxFrames = opt.frames ? *opt.frames : -1;
    config.script = script.Empty() ? nullptr : &script;
    config.touch = touch;
    config.showStats = opt.stats;
    if (opt.screenshotPath) config.screenshotPath = *opt.screenshotPath;
#if SA_HAS_DESKTOP
    // The window opens before the profile does: a run that cannot show anything must not count
    // a start, hand out a gift or save anything for a game that was never played.
    std::unique_ptr<engine::DesktopHost> desktop;
    if (windowRun) {
        engine::DesktopHostSettings window;
        window.onBackground = [] { Zendrik::ProfileStore::MakeDurable(); };
        // A run of a set length steps exact frames, so its screenshot shows the same moment each time.
        if (opt.frames) window.fixedStepSeconds = engine::HeadlessHost::kFrameSeconds;
        if (opt.windowWidth) {
            window.width = *opt.windowWidth;
            window.height = *opt.windowHeight;
        }
        if (!profilePath.empty()) window.windowMemory = engine::prefs::WindowMemoryPathFor(profilePath);
        desktop = std::make_unique<engine::DesktopHost>(window);
        if (!desktop->Open(runtime, config)) {
            engine::log::CloseFile();
            return 1;
        }
    }
#endif

#if SA_HAS_WEB
    // The page's files vanish with it: the profile file is mirrored in the browser's storage, and
    // the kept copy is put back before the profile opens.
    static engine::prefs::LocalStorage browserStorage;
    static engine::prefs::StorageMirror profileMirror(browserStorage, "snake-arena/profile", profilePath,
                                                      [](const std::string& text) { engine::notice::Post(text); });
    if (!profilePath.empty()) {
        profileMirror.Restore();
        engine::prefs::SetFileMirror(&profileMirror);
        app::SetProbeStorage(&profileMirror);
    }
#endif
    if (replay) {
        // A replay starts from the profile the recorded run found and saves nothing of its own.
        Zendrik::ProfileStore::UseInMemoryOnly();
        for (const Zendrik::ReplayFile::ProfileEntry& e : replay->profile) {
            if (const auto* n = std::get_if<std::int32_t>(&e.value)) Zendrik::ProfileStore::WriteInt(e.key, *n);
            else Zendrik::ProfileStore::WriteText(e.key, std::get<std::string>(e.value));
        }
    } else if (profilePath.empty()) {
        engine::LogForPlayer("No home folder to keep the profile in; playing without saving");
        Zendrik::ProfileStore::UseInMemoryOnly();
    } else if (opt.printProfile) {
        Zendrik::ProfileStore::OpenReadOnly(profilePath);  // looking must not repair or compact
    } else {
        Zendrik::ProfileStore::Open(profilePath);
    }
    Zendrik::PlayerSettings::Load();
    if (opt.printProfile) {
        Zendrik::ProfileStore::PrintAll(std::cout);
        return Finish(0);
    }

    const std::uint64_t seed = replay ? replay->seed
                               : opt.seed ? *opt.seed
                                          : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::Seed(seed);
    engine::Application::SetEditor(opt.dev);
    engine::Application::SetMobilePlatform(touch);
#if SA_HAS_WEB
    // The page decides whether this is a phone; a phone plays by touch.
    const bool pageSaysMobile = engine::web::PageSaysMobile();
    engine::Application::SetMobilePlatformExternal(pageSaysMobile);
    engine::Application::SetMobilePlatform(opt.touch || pageSaysMobile);
    if (opt.headless) engine::Log("--headless is for the desktop build; the browser always draws");
#endif

#if !SA_HAS_DESKTOP && !SA_HAS_WEB
    if (!opt.headless) {
        std::fprintf(stderr, "snake-arena: this build has no window host; run with --headless\n");
        return Finish(1);
    }
#endif
    if (opt.headless && opt.screenshotPath) engine::LogForPlayer("--screenshot needs a window; a headless run draws nothing");

#if SA_HAS_DESKTOP
    if (windowRun) engine::Audio::SetBackend(engine::OpenAlMixer::OpenOrNull());
#elif SA_HAS_WEB
    engine::Audio::SetBackend(engine::OpenAlMixer::OpenOrNull());
#endif
    content::LaunchSettings launch;
    launch.matchMode = replay ? std::optional<int>(replay->mode) : opt.matchMode;
    launch.autopilot = replay ? replay->autopilot : opt.autopilot;
    launch.firstScene = opt.scene;
    content::RegisterScenes(runtime, launch);
    runtime.sceneWillLoad.Subscribe([] { Zendrik::ProfileStore::MakeDurable(); });
    std::optional<Zendrik::ReplayRecorder> recorder;
    if (opt.recordPath) {
        recorder.emplace(Zendrik::ReplayRecorder::Settings{kVersion, seed, *opt.matchMode, opt.autopilot, opt.touch});
        recorder->Attach(runtime);
    }
    runtime.LoadSceneNow(content::FirstScene());

#if SA_HAS_WEB
    {
        engine::web::WebHostSettings page;
        page.onBackground = [] { Zendrik::ProfileStore::MakeDurable(); };
        if (opt.frames) page.fixedStepSeconds = engine::HeadlessHost::kFrameSeconds;
        const bool showStats = opt.stats;
        engine::web::WebHost* web = nullptr;
        page.onEnd = [&web, &runtime, showStats](int) {
            Zendrik::ProfileStore::MakeDurable();
            if (showStats) PrintStats(*web, runtime);
        };
        auto made = std::make_unique<engine::web::WebHost>(std::move(page));
        web = made.get();
        // Returns only when the page has no WebGL; otherwise the browser runs the frames from here.
        const int code = made->Run(runtime, config);
        return Finish(code);
    }
#endif
    int code = 0;
    std::unique_ptr<engine::Host> host;
#if SA_HAS_DESKTOP
    if (desktop) {
        while (desktop->RunOneFrame()) {
        }
        code = desktop->Close();
        host = std::move(desktop);
    }
#endif
    double firstFrameMs = -1;
    if (!host) {
        if (replay) host = std::make_unique<Zendrik::ReplayHost>(std::move(*replay));
        else host = std::make_unique<engine::HeadlessHost>();
        // Headless frames draw nothing, so the render step marks the end of the first frame's work.
        // The recorder, when there is one, keeps its own place in that step.
        runtime.renderCallback = [&firstFrameMs, mainEntered, before = std::move(runtime.renderCallback)] {
            if (firstFrameMs < 0)
                firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mainEntered).count();
            if (before) before();
        };
        code = host->Run(runtime, config);
    }
    Zendrik::ProfileStore::MakeDurable();
    engine::Audio::SetBackend(nullptr);
    if (opt.stats) PrintStats(*host, runtime, firstFrameMs);
    if (opt.reportPath)
        if (auto failed = Zendrik::match_report::Write(*opt.reportPath, seed)) {
            std::fprintf(stderr, "snake-arena: %s\n", failed->c_str());
            if (code == 0) code = 1;
        }
    if (recorder)
        if (auto failed = recorder->Recording().Save(*opt.recordPath)) {
            std::fprintf(stderr, "snake-arena: %s\n", failed->c_str());
            if (code == 0) code = 1;
        }
    // A log the user asked for that could not be written is a failure, not a quiet success.
    if (!engine::log::CloseFile() && opt.logPath && code == 0) code = 1;
    return code;
}
