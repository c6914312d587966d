#pragma once
// Draws bot names from the nickname list and gives every snake its floating name label.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"

namespace Zendrik {

class NicknameGenerator : public engine::Component {
public:
    static inline NicknameGenerator* instance = nullptr;
    /// The label template; it carries a NicknameController.
    engine::Prefab stickyNameTemplate;
    engine::ObjectHandle nicknameParent;
    /// The names, separated by single commas (scene data).
    std::string nicknameList;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// One name of the list, each equally likely; draws are independent. Empty for an empty list.
    std::string GenerateNickname() const;
    /// Creates the label that follows `actor` (a snake's head) and shows its nickname.
    void CreateStickyNickname(engine::GameObject& actor);
    /// The list cut at every comma, in order.
    static std::vector<std::string_view> SplitNames(std::string_view list);
};

}  // namespace Zendrik
