#pragma once
// What the web host asks of the hosting page and the browser, kept in one place.
#include <string>

namespace engine::web {

/// The page's window.snakeArenaIsMobile(); false when the page defines none or it throws.
bool PageSaysMobile();
/// Shows `text` over the game for a while: through the page's Module.showNotice when it has one,
/// else in a banner of the host's own.
void ShowNotice(const std::string& text);
/// Lets sound play once the player has touched or clicked (browsers hold it back until then), and
/// holds it while the tab is hidden.
void ResumeAudio();
void SuspendAudio();

}  // namespace engine::web
