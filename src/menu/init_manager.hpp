#pragma once
// The start-up scene's controller: normal time, the new player's booster gift, then the menu.
#include <string>

#include "engine/core/component.hpp"

namespace Zendrik {

class InitManager : public engine::Component {
public:
    /// Boosters of each type a new installation starts with.
    static constexpr std::int32_t kGiftedBoosters = 3;
    /// The scene loaded on the first frame. The menu, unless the run asked for a match straight away.
    std::string nextScene = "Menu";

    void Awake() override;
    void Start() override;

    /// Gives the gift when the profile has never had it; returns whether it did.
    static bool GiveFreeBoostersOnce();
};

}  // namespace Zendrik
