#pragma once
// A snake's name floating two units above its head; it removes itself once the head is gone.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/text_renderer.hpp"

namespace Zendrik {

class NicknameController : public engine::Component {
public:
    engine::ObjectHandle targetToFollow;
    std::string nameToDisplay;
    engine::Ref<engine::TextRenderer> nameUI;

    /// Above the head's centre, in field units; the label neither smooths nor scales with the snake.
    static constexpr float kHeightAboveHead = 2;
    /// The name's em size per unit of the camera's view size (half the field seen across the
    /// screen's shorter side): the name keeps one size on screen as the view widens, well under
    /// the head of a long snake.
    static constexpr float kEmPerViewUnit = 0.05f;

    /// The name's em size in field units under a camera that sees `viewSize` across.
    static float EmSizeFor(float viewSize) { return kEmPerViewUnit * viewSize; }

    /// Binds the label to `actor` and shows `name` (shown only while the actor exists).
    void UpdateNicknameData(engine::GameObject* actor, const std::string& name);
    void LateUpdate() override;
};

}  // namespace Zendrik
