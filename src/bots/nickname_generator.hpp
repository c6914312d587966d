#pragma once
// Draws bot names and attaches the floating name label to every snake.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace Zendrik {

class NicknameGenerator : public engine::Component {
public:
    static inline NicknameGenerator* instance = nullptr;
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void CreateStickyNickname(engine::GameObject& actor);
};

}  // namespace Zendrik
