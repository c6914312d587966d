#pragma once
// The match's heads-up display: score, clock, rivals left, leaderboard, touch controls, game-over
// panel, their layout for every screen shape, and the feedback of boosts and of the player's death.
#include <array>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/rect.hpp"
#include "match/joystick_controls.hpp"

namespace engine {
class Runtime;
}

namespace content {

/// The touch boost button at the bottom right: its size and its gap to the screen's edges.
inline constexpr float kBoostButtonSize = 190;
inline constexpr float kBoostButtonMargin = 60;
/// How far in from the right edge the boost button reaches; other controls stay left of it.
inline constexpr float kBoostButtonInset = kBoostButtonMargin + kBoostButtonSize;
/// The touch pause button under the leaderboard.
inline constexpr float kPauseButtonSize = 96;

/// The display's parts that claim room on screen; they never overlap and never leave it.
enum class HudPart { Score, Clock, Rivals, Leaderboard, Minimap, Boosters, BoostButton, Joystick, PauseButton, KillFeed, Count };
inline constexpr std::size_t kHudPartCount = static_cast<std::size_t>(HudPart::Count);

/// Where every part goes on a canvas of a given size, in canvas units (origin bottom-left).
struct HudLayout {
    std::array<engine::ui::Rect, kHudPartCount> rects{};
    /// Every part but the joystick area is its designed size times this (below 1 on narrow screens).
    float scale = 1;
    const engine::ui::Rect& operator[](HudPart part) const { return rects[static_cast<std::size_t>(part)]; }
    engine::ui::Rect& operator[](HudPart part) { return rects[static_cast<std::size_t>(part)]; }
};

/// Each part at its own corner or edge: score and minimap top left, clock and rivals top centre,
/// leaderboard top right with the pause button under it and the kill lines under it (left of
/// the pause button when there is one), boosters and boost button bottom right, the joystick's
/// touch area in the room left over (the left part in landscape, the middle band in portrait).
/// `touch`: the boost and pause buttons are on screen.
HudLayout LayOutHud(engine::Vec2 canvasSize, bool touch);

/// The designed size of `part` in canvas units (the joystick area has none: it takes the room left).
engine::Vec2 HudPartSize(HudPart part);

/// Puts the display's parts where LayOutHud says, every frame, so a window turned, resized or
/// shrunk to nothing and restored always shows the layout for its present size.
class HudLayoutController : public engine::Component {
public:
    std::array<engine::ObjectHandle, kHudPartCount> parts{};
    /// Parts other builders add to the canvas, found by their object's name on the first frame.
    static constexpr const char* kMinimapName = "Minimap";
    static constexpr const char* kBoostersName = "IngameBoosters";

    void Start() override;
    void LateUpdate() override;
    /// The part's object, once known.
    engine::GameObject* Part(HudPart part) const { return parts[static_cast<std::size_t>(part)].Get(); }
};

struct HudRefs {
    engine::ObjectHandle canvas;
    engine::ObjectHandle gameoverPanel;
    engine::ObjectHandle scoreGroup;
    engine::ObjectHandle eliminationGroup;
    engine::ObjectHandle score;
    engine::ObjectHandle timer;
    engine::ObjectHandle remainingEnemies;
    engine::ObjectHandle joystickObject;
    engine::Ref<Zendrik::IngameJoystick> joystick;
};

HudRefs BuildGameHud(engine::Runtime& runtime);

/// Stacks the leaderboard's rows top to bottom in the order they were created.
class LeaderboardRowLayout : public engine::Component {
public:
    engine::ObjectHandle rows;
    void LateUpdate() override;
};

}  // namespace content
