// The minimap places the player, the leader and every active marker by their field position.
#include <string>

#include "engine/ui/image.hpp"
#include "standings/minimap_controller.hpp"
#include "standings/minimap_marker.hpp"
#include "standings/standings_world.hpp"

namespace standings_tests {
namespace {

using engine::GameObject;
using engine::Vec2;
using Zendrik::MinimapController;
using Zendrik::MinimapMarker;

// Builds a map with a player dot, a leader dot and a parent for marker icons, then moves objects
// on the field and reads the anchors that result. The player's dot and the icons are brought up to
// date by running a frame, while the leader's dot also needs a board refresh to have named a
// leader. Positions are compared as anchors from 0 to 1 across the map.
class Minimap : public StandingsWorld {
protected:
    void SetUp() override {
        // The base goes first because it creates the runtime in which the map's objects are made.
        StandingsWorld::SetUp();
        GameObject& map = runtime->CreateObject("Map");
        map.AddComponent<engine::ui::UiRect>();
        controller = &map.AddComponent<MinimapController>();
        controller->playerDot = Dot(map, "Player");
        controller->leaderDot = Dot(map, "Leader");
        GameObject& markers = runtime->CreateObject("Markers", map.handle());
        markers.AddComponent<engine::ui::UiRect>();
        controller->markersParent = markers.handle();
    }
    static Vec2 AnchorOf(engine::ObjectHandle dot) { return dot->GetComponent<engine::ui::UiRect>()->anchorMin; }
    MinimapController* controller = nullptr;

private:
    engine::ObjectHandle Dot(GameObject& parent, const char* name) {
        GameObject& o = runtime->CreateObject(name, parent.handle());
        o.AddComponent<engine::ui::UiRect>();
        return o.handle();
    }
};

TEST_F(Minimap, PlayerAndLeaderSitWhereTheyAreOnTheFieldAndHideWhenGone) {
    Frames(1);
    EXPECT_FALSE(controller->playerDot->activeSelf());
    EXPECT_FALSE(controller->leaderDot->activeSelf()) << "no leader before the first ranking";
    // All ten bots share one point, so the leader's dot belongs on the top edge whichever of them
    // leads.
    for (int i = 0; i < 10; ++i) AddSnake("Bot-" + std::to_string(i), 10 + i).transform().SetPosition({0, 93, 0});
    Snake& player = AddSnake("You", 3, true);
    // The field runs from -93 to 93 on each axis and maps to anchors 0 to 1: x is (-46.5 + 93) /
    // 186 = 0.25, and y at 0 gives 0.5.
    player.transform().SetPosition({-93 + 46.5f, 0, 0});
    board->UpdateLeaderboardData();
    Frames(1);
    EXPECT_TRUE(controller->playerDot->activeSelf());
    EXPECT_NEAR(AnchorOf(controller->playerDot).x, 0.25f, 1e-5f);
    EXPECT_NEAR(AnchorOf(controller->playerDot).y, 0.5f, 1e-5f);
    EXPECT_NEAR(AnchorOf(controller->leaderDot).y, 1.0f, 1e-5f);
    player.transform().SetPosition({500, -500, 0});  // outside the field: on the map's edge
    Frames(1);
    // Each axis is clamped by itself: x of 500 stops at 1 and y of -500 at 0. The dot moved
    // without another board refresh.
    EXPECT_EQ(AnchorOf(controller->playerDot), (Vec2{1, 0}));
    runtime->Destroy(player.objectHandle());
    Frames(2);
    EXPECT_FALSE(controller->playerDot->activeSelf());
}

TEST_F(Minimap, ActiveMarkersGetAnIconAndHiddenOnesLoseIt) {
    GameObject& pickup = runtime->CreateObject("Pickup");
    pickup.transform().SetPosition({93, 93, 0});
    // The marker sits on a child that is given no position of its own, so an icon at anchor (1, 1)
    // shows that the pickup's place at (93, 93) carries through.
    GameObject& iconObject = runtime->CreateObject("MinimapIcon", pickup.handle());
    auto& marker = iconObject.AddComponent<MinimapMarker>();
    marker.color = {1, 0, 1, 1};
    Frames(1);
    GameObject& markers = *controller->markersParent;
    ASSERT_EQ(markers.transform().childCount(), 1u);
    // The same icon is watched through hiding and showing; it goes inactive but stays under its
    // parent, ready for use again.
    GameObject& icon = *markers.transform().GetChild(0);
    EXPECT_TRUE(icon.activeSelf());
    EXPECT_EQ(icon.GetComponent<engine::ui::UiRect>()->anchorMin, (Vec2{1, 1}));
    EXPECT_EQ(icon.GetComponent<engine::ui::Image>()->color, marker.color);
    iconObject.SetActive(false);  // a taken pickup hides its icon until it returns
    Frames(1);
    EXPECT_FALSE(icon.activeSelf());
    iconObject.SetActive(true);
    Frames(1);
    EXPECT_TRUE(icon.activeSelf());
    EXPECT_EQ(markers.transform().childCount(), 1u) << "icons are reused, not made anew";
}

}  // namespace
}  // namespace standings_tests
