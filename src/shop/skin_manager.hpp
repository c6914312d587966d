#pragma once
// The skin catalogue: skin id → head and body sprites, and the field's chosen background.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/tiled_renderer.hpp"

namespace Zendrik {

class SkinManager : public engine::Component {
public:
    static inline SkinManager* instance = nullptr;
    static inline std::int32_t totalAvailableSkins = 0;

    std::vector<engine::Sprite> availableHeadSkins;
    std::vector<engine::Sprite> availableBodySkins;
    engine::Ref<engine::TiledRenderer> gameBG;
    std::vector<engine::Material> availableBackgrounds;

    void Awake() override;
    void Start() override { UpdatePitBackground(); }
    void OnDestroy() override;

    /// The head sprite of a skin; −1 picks a random skin.
    engine::Sprite GetHeadSkin(std::int32_t id) const;
    /// The body sprite of a skin; −1 picks a random skin (drawn independently of the head).
    engine::Sprite GetBodySkin(std::int32_t id) const;
    void UpdatePitBackground();
    void RandomizeMainBG();
};

}  // namespace Zendrik
