#pragma once
// What every drawn widget shares: a colour and whether it catches the pointer.
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace engine::ui {

class Graphic : public Component {
public:
    Graphic();
    Graphic(const Graphic&) = delete;
    Graphic& operator=(const Graphic&) = delete;
    ~Graphic() override;

    /// Every graphic that exists, in any runtime. The pointer is routed every frame, and looking
    /// its catching objects up here spares a cast of every component of every widget.
    static const std::vector<const Graphic*>& All();

    Color color = Color::White();
    /// Catches the pointer inside its rectangle (fully transparent graphics included, which is
    /// how an invisible touch area is made).
    bool raycastTarget = true;

    /// The colour with its alpha multiplied by every canvas group above; what the renderer draws.
    Color EffectiveColor() const;
};

}  // namespace engine::ui
