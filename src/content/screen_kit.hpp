#pragma once
// The look shared by every screen outside the match (menu, shops, wheel): a canvas that always
// shows a square 1080 x 1080 area whole, windows, buttons with captions, the coin balance and
// the pop-in / pop-out clips of panels.
//
// Layout rule: anything placed within 540 units of the canvas centre is on screen at every shape
// from 21:9 landscape to a 9:19.5 phone; the longer side gives extra room toward its edges,
// where corner-anchored controls go.
#include <string>

#include "content/ui_builders.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/ui.hpp"

namespace content::kit {

inline constexpr float kSafeSide = 1080;

inline constexpr engine::Color kInk{0.1f, 0.12f, 0.2f, 1};          // captions on light buttons
inline constexpr engine::Color kCaption{0.7f, 0.76f, 0.92f, 1};     // small headings on panels
inline constexpr engine::Color kGold{1, 0.84f, 0.25f, 1};           // coins and prizes
inline constexpr engine::Color kGreen{0.55f, 1, 0.6f, 1};           // go / buy
inline constexpr engine::Color kBlue{0.55f, 0.8f, 1, 1};            // neutral actions
inline constexpr engine::Color kRed{1, 0.55f, 0.55f, 1};            // close / back
inline constexpr engine::Color kWhite{1, 1, 1, 1};

/// A screen canvas in Expand mode over a 1080 x 1080 reference.
engine::GameObject& MakeScreenCanvas(const std::string& name, int sortingOrder);
/// The night-arena picture stretched over the whole canvas, behind everything else on it.
engine::ui::Image& MakeBackdrop(engine::GameObject& canvas);
/// A rounded panel (9-sliced), optionally tinted.
engine::ui::Image& MakeWindow(engine::GameObject& parent, const std::string& name, const ui::Place& place,
                              engine::Color tint = engine::Color::White());
/// A full-canvas dim layer that takes every press, so nothing under a modal panel reacts.
engine::ui::Image& MakeDimmer(engine::GameObject& parent, float alpha = 0.78f);

struct TextButton {
    engine::ui::Button* button = nullptr;
    engine::ui::Image* face = nullptr;
    engine::ui::TextLabel* label = nullptr;
};
/// A glossy button (ui/button tinted) with a one-line caption.
TextButton MakeTextButton(engine::GameObject& parent, const std::string& name, const ui::Place& place,
                          const std::string& caption, engine::Color tint, float fontSize = 34);
/// A round icon button: a disc (ui/icon_bg, or the dark one) with a picture on it (its child
/// "Icon"; none for an empty sprite).
engine::ui::Button& MakeIconButton(engine::GameObject& parent, const std::string& name, const ui::Place& place,
                                   engine::Sprite icon, bool darkDisc = false);

/// A bold heading of one line that shrinks and then ellipsises rather than leave its box.
engine::ui::TextLabel& MakeTitle(engine::GameObject& parent, const std::string& name, const ui::Place& place,
                                 const std::string& text, float fontSize = 56);
/// The coin icon with a number beside it; returns the number's label.
engine::ui::TextLabel& MakeCoinBalance(engine::GameObject& parent, const std::string& name, const ui::Place& place);

/// Gives `panel` a CanvasGroup and an Animator with two states: `inState` pops it in (scale
/// 0.7 → 1.04 → 1, alpha 0 → 1, 0.3 s) and `outState` pops it out (to scale 0.7 and alpha 0 in
/// 0.25 s, then holds invisible), so a panel deactivated 0.5 s after its out-state starts has
/// already gone from view.
engine::ui::Animator& AddPopClips(engine::GameObject& panel, const std::string& inState, const std::string& outState);
/// The same for a panel that slides up from below the screen.
engine::ui::Animator& AddSlideClips(engine::GameObject& panel, const std::string& inState, const std::string& outState);

}  // namespace content::kit
