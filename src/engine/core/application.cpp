/*
 * Keeps the host's facts about device, window and run in one process-wide state, which the static
 * setters write and the getters read. The target frame rate is the exception: it lives in the
 * current Runtime's time settings. The state has no locking, so calls from several threads need
 * their own ordering.
 */
#include "engine/core/application.hpp"

#include "engine/core/runtime.hpp"

namespace engine {
namespace {
struct AppState {
    bool mobile = false;
    bool mobileExternal = false;
    bool editor = false;
    bool quit = false;
    bool focused = true;
    std::uint64_t focusLosses = 0;
    int width = 1280, height = 720;
    float dpi = 1.0f;
};
AppState g_app;
}  // namespace

bool Application::isMobilePlatform() { return g_app.mobile; }
bool Application::isMobilePlatformExternal() { return g_app.mobileExternal; }
bool Application::isEditor() { return g_app.editor; }
int Application::targetFrameRate() {
    Runtime* rt = Runtime::CurrentOrNull();
    // Without a runtime the answer is -1, and the setter below drops its value.
    return rt ? rt->time().targetFrameRate : -1;
}
void Application::SetTargetFrameRate(int fps) {
    if (Runtime* rt = Runtime::CurrentOrNull()) rt->time().targetFrameRate = fps;
}
bool Application::quitRequested() { return g_app.quit; }
void Application::Quit() { g_app.quit = true; }
bool Application::isFocused() { return g_app.focused; }
std::uint64_t Application::focusLossCount() { return g_app.focusLosses; }
void Application::SetFocused(bool focused) {
    // Only real changes pass, so reports of false, false, true, false count two losses, not three.
    if (focused == g_app.focused) return;
    g_app.focused = focused;
    if (!focused) ++g_app.focusLosses;
}
void Application::SetMobilePlatform(bool mobile) { g_app.mobile = mobile; }
void Application::SetMobilePlatformExternal(bool mobile) { g_app.mobileExternal = mobile; }
void Application::SetEditor(bool editor) { g_app.editor = editor; }

int Screen::width() { return g_app.width; }
int Screen::height() { return g_app.height; }
float Screen::dpiScale() { return g_app.dpi; }
void Screen::SetSize(int width, int height, float dpiScale) {
    // Sizes are held to at least 1, so dividing by the width or height is never a division by
    // zero.
    g_app.width = width < 1 ? 1 : width;
    g_app.height = height < 1 ? 1 : height;
    g_app.dpi = dpiScale > 0 ? dpiScale : 1.0f;
}

}  // namespace engine
