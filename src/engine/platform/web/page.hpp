#pragma once
// What the web host asks of the hosting page and the browser, kept in one place.
namespace engine::web {

/// The page's window.snakeArenaIsMobile(); false when the page defines none or it throws.
bool PageSaysMobile();
/// Lets sound play once the player has touched or clicked (browsers hold it back until then), and
/// holds it while the tab is hidden.
void ResumeAudio();
void SuspendAudio();

}  // namespace engine::web
