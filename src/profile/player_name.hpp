#pragma once
// The player's name as every screen shows it.
#include <cstddef>
#include <string>

namespace Zendrik {

/// The most letters a name has: what the menu's name field takes.
inline constexpr std::size_t kPlayerNameLetters = 16;

/// "PlayerName" from the profile ("You" while there is none), cut to kPlayerNameLetters letters:
/// a name grown by an older build or an edited file never floods a label.
std::string ReadPlayerName();

}  // namespace Zendrik
