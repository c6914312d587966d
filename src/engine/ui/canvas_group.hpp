#pragma once
// Fades and switches a whole widget subtree at once: alpha multiplies down the hierarchy, and a
// group can stop its widgets responding (interactable) or let the pointer pass through them.
#include "engine/core/game_object.hpp"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    /// Clamped to [0, 1] when read.
    float alpha = 1;
    /// Off: buttons and fields below ignore the pointer and keys, though they still take presses.
    bool interactable = true;
    /// Off: the pointer passes through every widget below to whatever lies underneath.
    bool blocksRaycasts = true;

    /// The product of the alphas of every enabled group on the object and its parents.
    static float EffectiveAlpha(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace engine::ui
