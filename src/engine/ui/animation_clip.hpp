#pragma once
// A short widget animation authored in content code: keyframes of position offset, scale and
// alpha, blended linearly.
//
//   AnimationClip pop{"Pop", 0.25f, false, {{0, {}, {0.6f, 0.6f}, 0}, {0.25f, {}, {1, 1}, 1}}};
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::ui {

struct AnimationKey {
    float time = 0;      // seconds from the clip's start
    Vec2 offset{};       // canvas units, added to the widget's layout position
    Vec2 scale{1, 1};
    float alpha = 1;     // applied through a CanvasGroup on the same object, when there is one
    float rotation = 0;  // degrees counter-clockwise; applied only by clips that rotate
};

struct AnimationClip {
    std::string name;
    float duration = 0;
    bool loop = false;
    std::vector<AnimationKey> keys;  // in time order
    /// Drives the widget's rotation too; other clips leave whatever rotation code has set.
    bool rotates = false;

    /// The pose at `time` seconds: held at the first key before it and the last key after it.
    AnimationKey Sample(float time) const;
};

}  // namespace engine::ui
