/*
 * Checks how canvas groups on nested widgets combine when a widget asks for its effective alpha,
 * interactability or raycast blocking. The static queries start at the given object and walk up
 * through its parents, so a group affects its own object and those below it.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class CanvasGroupTest : public ui_testing::UiFixture {};

TEST_F(CanvasGroupTest, AlphaIsTheProductOfEveryEnabledGroupAbove) {
    GameObject& outer = Widget("Outer", {0, 0}, {500, 500});
    GameObject& inner = Widget("Inner", {0, 0}, {100, 100}, outer.handle());
    GameObject& leaf = Widget("Leaf", {0, 0}, {50, 50}, inner.handle());
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& innerGroup = inner.AddComponent<CanvasGroup>();
    // 0.5 * 0.4 gives 0.2 for the leaf. The image's own alpha of 0.5 then halves it to 0.1, while
    // the red channel is left alone.
    innerGroup.alpha = 0.4f;
    Image& image = *leaf.GetComponent<Image>();
    image.color = Color{1, 0, 0, 0.5f};

    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.2f);
    EXPECT_FLOAT_EQ(image.EffectiveColor().a, 0.1f);
    EXPECT_FLOAT_EQ(image.EffectiveColor().r, 1.0f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(outer), 0.5f);  // a child's group does not reach up

    innerGroup.SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);
    innerGroup.SetEnabled(true);
    innerGroup.alpha = 3;  // out of range reads as opaque
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);
}

TEST_F(CanvasGroupTest, InteractableAndBlockingFollowEveryGroupAbove) {
    GameObject& outer = Widget("Outer", {0, 0}, {500, 500});
    GameObject& inner = Widget("Inner", {0, 0}, {100, 100}, outer.handle());
    auto& group = outer.AddComponent<CanvasGroup>();
    // The inner group keeps its permissive defaults, so the refusals below can only come from the
    // outer one: a nearer group does not override a farther one.
    inner.AddComponent<CanvasGroup>();
    group.interactable = false;
    EXPECT_FALSE(CanvasGroup::InteractableAt(inner));
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(inner));
    group.blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(inner));
}

}  // namespace
