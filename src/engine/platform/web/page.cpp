/*
 * Wraps two small pieces of JavaScript, one asking the page whether it is mobile and one switching
 * the audio context, behind plain C++ functions.
 */
#include "engine/platform/web/page.hpp"

#include <emscripten/emscripten.h>

namespace engine::web {
namespace {

// clang-format off
EM_JS(int, sa_page_says_mobile, (), {
    try {
        return (typeof window.snakeArenaIsMobile === 'function' && window.snakeArenaIsMobile()) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, sa_audio_state, (int running), {
    if (typeof AL === 'undefined' || !AL.currentCtx || !AL.currentCtx.audioCtx) return;
    var ctx = AL.currentCtx.audioCtx;
    try {
        if (running && ctx.state !== 'running') ctx.resume();
        if (!running && ctx.state === 'running') ctx.suspend();
    } catch (e) {}
});
// clang-format on

}  // namespace

bool PageSaysMobile() { return sa_page_says_mobile() != 0; }
void ResumeAudio() { sa_audio_state(1); }
void SuspendAudio() { sa_audio_state(0); }

}  // namespace engine::web
