/*
 * Finds the pair of keys around a moment and blends every field of the pose linearly between them.
 */
#include "engine/ui/animation_clip.hpp"

namespace engine::ui {
namespace {

Vec2 Lerp2(Vec2 a, Vec2 b, float t) { return {math::LerpUnclamped(a.x, b.x, t), math::LerpUnclamped(a.y, b.y, t)}; }

}  // namespace

AnimationKey AnimationClip::Sample(float time) const {
    if (keys.empty()) return AnimationKey{time, {}, {1, 1}, 1};
    if (time <= keys.front().time) return keys.front();
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey& a = keys[i - 1];
        const AnimationKey& b = keys[i];
        // With keys at 0 and 0.25, time 0.1 gives t = 0.4. Where two keys share a time, that
        // moment shows the earlier one.
        if (time > b.time) continue;
        const float span = b.time - a.time;
        const float t = span > 0 ? (time - a.time) / span : 1.0f;
        return {time, Lerp2(a.offset, b.offset, t), Lerp2(a.scale, b.scale, t), math::LerpUnclamped(a.alpha, b.alpha, t),
                math::LerpUnclamped(a.rotation, b.rotation, t)};
    }
    return keys.back();
}

}  // namespace engine::ui
