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

EM_JS(void, sa_show_notice, (const char* utf8), {
    var text = UTF8ToString(utf8);
    if (typeof Module.showNotice === 'function') { Module.showNotice(text); return; }
    var box = document.createElement('div');
    box.textContent = text;
    box.setAttribute('role', 'alert');
    box.style.cssText = 'position:fixed;left:50%;top:12px;transform:translateX(-50%);max-width:90vw;' +
        'padding:10px 16px;border-radius:10px;background:rgba(16,22,48,0.92);color:#fff;' +
        'font:bold 15px sans-serif;text-align:center;z-index:10;pointer-events:none;' +
        'box-shadow:0 2px 10px rgba(0,0,0,0.5);transition:opacity 0.6s';
    document.body.appendChild(box);
    setTimeout(function() { box.style.opacity = '0'; }, 9000);
    setTimeout(function() { box.remove(); }, 9700);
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
void ShowNotice(const std::string& text) { sa_show_notice(text.c_str()); }
void ResumeAudio() { sa_audio_state(1); }
void SuspendAudio() { sa_audio_state(0); }

}  // namespace engine::web
