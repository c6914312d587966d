#include "bots/nickname_generator.hpp"

namespace Zendrik {
void NicknameGenerator::CreateStickyNickname(engine::GameObject&) {}
}  // namespace Zendrik
