/*
 * Asks two sources, once at Awake, whether the device is mobile, and writes both answers to the
 * log and to the on-screen text. The answers stand side by side and are never merged, so they may
 * differ. The object outlives scene loads.
 */
#include "audio/platform_detector.hpp"

#include <string>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace Zendrik {
namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

void PlatformDetector::Awake() {
    instance = this;
    gameObject().runtime().DontDestroyOnLoad(gameObject());

    const bool builtIn = IsMobilePlatform();
    engine::Log(std::string("<b>#1 ==> isRunningOnMobilePlatform: ") + TrueFalse(builtIn) + "</b>");
    AppendDebugText(std::string("#1 ==> [BuiltIn] isRunningOnMobilePlatform: ") + TrueFalse(builtIn) + "\r\n");

    const bool external = IsMobilePlatformExternal();
    engine::Log(std::string("<b>#2 ==> isRunningOnMobileExternal: ") + TrueFalse(external) + "</b>");
    AppendDebugText(std::string("#2 ==> [JsLib] isRunningOnMobileExternal: ") + TrueFalse(external) + "\r\n");
}

void PlatformDetector::OnDestroy() {
    // A later detector may have put itself in instance already; only the current holder clears it.
    if (instance == this) instance = nullptr;
}

bool PlatformDetector::IsMobilePlatform() const { return engine::Application::isMobilePlatform(); }

bool PlatformDetector::IsMobilePlatformExternal() const { return engine::Application::isMobilePlatformExternal(); }

void PlatformDetector::AppendDebugText(const std::string& line) {
    // Without a label the answers still reach the log.
    if (engine::ui::TextLabel* text = debugText.Get()) text->text += line;
}

}  // namespace Zendrik
