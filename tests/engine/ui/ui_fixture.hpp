/*
 * Gives each UI test a fresh runtime, while the input state and screen size it works on are static
 * and outlast it. The constructor and destructor therefore both reset them, so tests do not affect
 * one another. Pointer and key helpers write to the input state and, apart from MoveTo, also run a
 * frame.
 */
#pragma once
// A runtime with one canvas and an event system, and helpers that feed the pointer and keys the
// way a host does: input first, then the frame, then EndFrame.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_rect.hpp"

namespace ui_testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        ResetInput();
        engine::Screen::SetSize(1080, 1920);
    }
    ~UiFixture() override {
        ResetInput();
        // Puts back a landscape size, because the portrait one set by the constructor would
        // otherwise carry over into later tests.
        engine::Screen::SetSize(1280, 720);
    }

    static void ResetInput() {
        engine::Input::State().ReleaseAll();
        // Ends the input frame after the releases, so that they do not show up as fresh events in
        // the next test.
        engine::Input::State().EndFrame();
        engine::Input::State().OnPointerMove({0, 0});
    }

    /// A widget with an Image whose rectangle is [min, min + size] in the parent's canvas units.
    engine::GameObject& Widget(std::string name, engine::Vec2 min, engine::Vec2 size, engine::ObjectHandle parent = {}) {
        engine::GameObject& o = rt.CreateObject(std::move(name), parent ? parent : canvasObject.handle());
        auto& r = o.AddComponent<engine::ui::UiRect>();
        // With anchors and pivot at zero, position is the minimum corner and sizeDelta the full
        // size: {100, 100} with {200, 100} covers x 100 to 300 and y 100 to 200.
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = min;
        r.sizeDelta = size;
        o.AddComponent<engine::ui::Image>();
        return o;
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            rt.Frame(kFrame);
            // Called after each frame, not once after the loop, so a press counts as new in the
            // first frame alone.
            engine::Input::State().EndFrame();
        }
    }
    // Runs no frame; call Frame before checking anything that depends on the new position.
    void MoveTo(engine::Vec2 screen) { engine::Input::State().OnPointerMove(screen); }
    void Press(engine::Vec2 screen, int button = 0) {
        MoveTo(screen);
        engine::Input::State().OnPointerButton(button, true);
        Frame();
    }
    void Release(engine::Vec2 screen, int button = 0) {
        MoveTo(screen);
        engine::Input::State().OnPointerButton(button, false);
        Frame();
    }
    void Click(engine::Vec2 screen, int button = 0) {
        Press(screen, button);
        Release(screen, button);
    }
    void Type(std::string_view utf8) {
        engine::Input::State().OnText(utf8);
        Frame();
    }
    void Key(engine::KeyCode key) {
        engine::Input::State().OnKey(key, true);
        Frame();
        // No frame follows, so the release is first seen by the next Frame call.
        engine::Input::State().OnKey(key, false);
    }

    // Must stay the first member: the references below are initialised from it, and their objects
    // live in it.
    engine::Runtime rt;
    engine::GameObject& canvasObject = rt.CreateObject("Canvas");
    engine::ui::Canvas& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
    engine::ui::EventSystem& events = rt.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
};

}  // namespace ui_testing
