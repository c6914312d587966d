#include "engine/render/frame_builder.hpp"

#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/fonts.hpp"
#include "engine/render/sprite_registry.hpp"

namespace engine {

FrameBuilder::FrameBuilder(TextureAtlas::Settings settings) : atlas_(settings) {}

const DrawList& FrameBuilder::Build(const Runtime& runtime) {
    list_.Clear();
    atlas_.Sync(SpriteRegistry::Instance());
    if (!glyphsTried_) {
        glyphsTried_ = true;
        glyphs_.Build(Fonts::Instance(), atlas_);
    }
    const Vec2 viewport{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Camera* camera = Camera::main();
    if (camera && &camera->gameObject().runtime() != &runtime) camera = nullptr;
    list_.clearColor = camera ? camera->backgroundColor : Color::Black();
    if (camera) world_.Append(runtime, *camera, viewport, {atlas_, glyphs_, layouts_}, list_);
    ui_.Append({atlas_, glyphs_, layouts_}, list_);
    layouts_.Sweep();
    return list_;
}

}  // namespace engine
