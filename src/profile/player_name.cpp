/*
 * Runs the saved name through the UTF-8 sanitiser, then cuts it at a byte offset counted in
 * letters, not bytes.
 */
#include "profile/player_name.hpp"

#include "engine/ui/utf8.hpp"
#include "profile/profile_store.hpp"

namespace Zendrik {

std::string ReadPlayerName() {
    const std::string name = engine::ui::utf8::Sanitize(ProfileStore::ReadText("PlayerName", "You"));
    return name.substr(0, engine::ui::utf8::ByteOffset(name, kPlayerNameLetters));
}

}  // namespace Zendrik
