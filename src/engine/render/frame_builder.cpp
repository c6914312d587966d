/*
 * Assembles a frame in a fixed order: atlas sync, one-time glyph build, world or replay, then the
 * widgets on top. The passes share the atlas, glyphs and layout cache, and append to one list that
 * the next Build clears, so callers must finish with the returned reference before then.
 */
#include "engine/render/frame_builder.hpp"

#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/fonts.hpp"
#include "engine/render/sprite_registry.hpp"
#include "engine/render/world_recording.hpp"

namespace engine {

namespace {
WorldRecording::View ViewOf(const Camera& camera, Vec2 viewport) {
    return {camera.transform().position().xy(), camera.orthographicSize, camera.transform().eulerZ(), viewport,
            camera.backgroundColor};
}
}  // namespace

FrameBuilder::FrameBuilder(TextureAtlas::Settings settings) : atlas_(settings) {}

const DrawList& FrameBuilder::Build(const Runtime& runtime) {
    list_.Clear();
    atlas_.Sync(SpriteRegistry::Instance());
    if (!glyphsTried_) {
        // Set before the build so that it is attempted once, even when no font could be read.
        glyphsTried_ = true;
        glyphs_.Build(Fonts::Instance(), atlas_);
    }
    const Vec2 viewport{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Camera* camera = Camera::main();
    // Camera::main() answers for the current runtime, which may differ from the one being built.
    if (camera && &camera->gameObject().runtime() != &runtime) camera = nullptr;
    WorldRecording& recording = runtime.worldRecording();
    if (recording.Advance(runtime.time().frameCount, runtime.time().unscaledDeltaTime)) {
        // A replay: the field as it was, the widgets as they are.
        list_.clearColor = recording.PlaybackView(viewport).background;
        recording.Draw(viewport, list_);
    } else {
        list_.clearColor = camera ? camera->backgroundColor : Color::Black();
        if (camera) {
            world_.Append(runtime, *camera, viewport, {atlas_, glyphs_, layouts_}, list_);
            // Capture comes after Append so that world_ has already been through this frame with
            // the same camera.
            if (recording.recording()) recording.Capture(runtime.time().time, ViewOf(*camera, viewport), world_);
        }
    }
    ui_.Append({atlas_, glyphs_, layouts_}, list_);
    layouts_.Sweep();
    return list_;
}

}  // namespace engine
