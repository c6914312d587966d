/*
 * Picks names at random from one comma-separated string and builds the floating label for a snake.
 * The list is split anew at each draw, so a changed nicknameList counts from the next call. A
 * label is instantiated at the actor's position, named after it, bound through its
 * NicknameController and then put under the shared parent.
 */
#include "bots/nickname_generator.hpp"

#include "bots/nickname_controller.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "match/snake.hpp"

namespace Zendrik {

// The views point into the caller's characters and must not outlive them. "a,,b" gives three
// names, the middle one empty.
std::vector<std::string_view> NicknameGenerator::SplitNames(std::string_view list) {
    std::vector<std::string_view> names;
    // Without this, an empty list would yield one empty name.
    if (list.empty()) return names;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = list.find(',', from);
        names.push_back(list.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos) return names;
        from = comma + 1;
    }
}

std::string NicknameGenerator::GenerateNickname() const {
    const std::vector<std::string_view> names = SplitNames(nicknameList);
    if (names.empty()) return {};
    return std::string(names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())))]);
}

void NicknameGenerator::CreateStickyNickname(engine::GameObject& actor) {
    engine::ObjectHandle label =
        engine::Runtime::Current().Instantiate(stickyNameTemplate, actor.transform().position(), engine::Quat::Identity());
    engine::GameObject* o = label.Get();
    if (!o) return;
    o->name = actor.name + "_Nickname";
    if (NicknameController* controller = o->GetComponent<NicknameController>()) {
        const Snake* snake = actor.GetComponent<Snake>();
        controller->UpdateNicknameData(&actor, snake ? snake->GetNickname() : std::string());
    }
    o->transform().SetParent(nicknameParent, true);
}

}  // namespace Zendrik
