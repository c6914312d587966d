#pragma once
// Plays named widget animations (AnimationClip) on the object's UiRect offset/scale and, when the
// object has one, its CanvasGroup alpha.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/ui/animation_clip.hpp"

namespace engine::ui {

class Animator : public Component {
public:
    /// The states, each named by its clip.
    std::vector<AnimationClip> clips;
    /// Multiplies time; 0 holds the current pose, negative plays backwards.
    float speed = 1;
    /// Keeps playing while the game is paused (time scale 0), for menus.
    bool useUnscaledTime = false;
    /// Played on Start when not empty.
    std::string defaultState;

    void AddClip(AnimationClip clip);
    /// Plays the state from its start and shows its first pose at once. An unknown name logs one
    /// line naming it and leaves the current state playing.
    bool Play(std::string_view stateName);
    bool HasState(std::string_view stateName) const;

    /// The playing (or last played) state's name; empty before any.
    std::string_view currentState() const;
    /// Seconds into the current state.
    float stateTime() const { return time_; }
    /// A state is playing and, unless it loops, has not reached its end.
    bool isPlaying() const;

    void Start() override;
    void Update() override;

private:
    const AnimationClip* Current() const;
    void Apply(const AnimationClip& clip);

    std::size_t state_ = 0;
    bool hasState_ = false;
    float time_ = 0;
};

}  // namespace engine::ui
