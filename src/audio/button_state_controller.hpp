#pragma once
// An on/off switch button (music or sound effects): shows its saved state and saves each flip.
// The scene binds the button's click to ChangeButtonState plus ChangeMusicState or
// ChangeSoundState, with prefsCode "MusicState" or "SoundState", so the saved value, the shown
// look and the music player's switch move together.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"

namespace Zendrik {

class ButtonStateController : public engine::Component {
public:
    /// Index 0: the look for off; index 1: the look for on.
    std::vector<engine::Sprite> availableStates;
    /// The object whose image shows the state.
    engine::ObjectHandle buttonImage;
    /// The image of buttonImage, taken on the first frame.
    engine::Ref<engine::ui::Image> r;
    /// 0 off, 1 on.
    std::int32_t currentState = 0;
    /// The profile key the state is saved under.
    std::string prefsCode;

    void Start() override;

    void ChangeButtonState();
    void ChangeSoundState();
    void ChangeMusicState();

private:
    void ShowState();
};

}  // namespace Zendrik
