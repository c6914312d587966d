#pragma once
// The preview stage of the skin shop, in the world under the interface: the camera, the night
// backdrop over its whole view, the skin catalogue and the preview snake whose head sways.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
class Runtime;
}

namespace content {

struct PreviewStageRefs {
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::SpriteRenderer> backdrop;
    engine::ObjectHandle demoSnake;
};

/// Builds the stage; the snake's head sits at x = `headX` on the field's middle line.
PreviewStageRefs BuildPreviewStage(engine::Runtime& runtime, float headX);

/// One segment of the preview snake.
engine::Prefab DemoBodypartPrefab();

/// Moves the preview snake's head up and down, tilting it the way it goes, so the body ripples.
class PreviewHeadSway : public engine::Component {
public:
    float amplitude = 0.9f;  // field units above and below the middle line
    float period = 2.4f;     // seconds per full swing
    float tilt = 16;         // degrees at the middle of a swing

    void Update() override;

private:
    float phase_ = 0;
};

}  // namespace content
