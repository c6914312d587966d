/*
 * Builds a snake for show from a head and a chain of segments. Awake loads the selected skin, then
 * CreateDemoSnake dresses the head and starts a coroutine that adds one segment per frame. Each
 * new segment is linked to the one before it through lastBodypart, and PreviewSkin later walks the
 * collected handles.
 */
#include "shop/demo_snake.hpp"

#include <string>

#include "engine/core/runtime.hpp"
#include "profile/profile_store.hpp"
#include "shop/demo_bodypart.hpp"
#include "shop/skin_manager.hpp"

namespace Zendrik {

namespace {
// A quarter turn about x, as segments are made in the match.
const engine::Quat kSegmentSpawnRotation{0.70710678f, 0, 0, 0.70710678f};
}  // namespace

void DemoSnake::Awake() {
    totalBodyParts = 0;
    bodyParts.clear();
    lastBodypart.Reset();
    skinID = ProfileStore::ReadInt("SelectedSkinID", 0);
}

void DemoSnake::CreateDemoSnake(std::int32_t totalBodyparts) {
    if (SkinManager::instance && headShape) headShape->sprite = SkinManager::instance->GetHeadSkin(skinID);
    StartCoroutine(AddBodypartCo(totalBodyparts));
}

void DemoSnake::AddBodypart(std::int32_t amount) { StartCoroutine(AddBodypartCo(amount)); }

engine::Coroutine DemoSnake::AddBodypartCo(std::int32_t amount) {
    for (std::int32_t i = 0; i < amount; ++i) {
        AddBodypartMain();
        co_await engine::EndOfFrame();
    }
}

void DemoSnake::AddBodypartMain() {
    if (!bodyPartsHolder || !bodyPart) return;
    engine::GameObject* tail = lastBodypart.Get();
    // Measured from the tail's current position, so a segment added while the snake is moving
    // starts at the tail's height.
    engine::Vec3 at = tail ? tail->transform().position() : transform().position();
    at.x -= kSegmentSpacing;
    engine::ObjectHandle segment = engine::Runtime::Current().Instantiate(bodyPart, at, kSegmentSpawnRotation);
    engine::GameObject* part = segment.Get();
    if (!part) return;
    bodyParts.push_back(segment);
    if (DemoBodypart* piece = part->GetComponent<DemoBodypart>()) {
        piece->partIndex = totalBodyParts;
        piece->owner = objectHandle();
        // The first segment follows the head, each later one the previous tail; lastBodypart must
        // therefore still hold the old tail here.
        piece->target = tail ? lastBodypart : headPart;
        if (SkinManager::instance && piece->bodyShape) piece->bodyShape->sprite = SkinManager::instance->GetBodySkin(skinID);
    }
    part->name = "Body-" + std::to_string(totalBodyParts);
    part->transform().SetParent(bodyPartsHolder, true);
    engine::Vec3 local = part->transform().localPosition();
    // Depth is set in the holder's space, so it comes after parenting: segment 0 gets 0.0001,
    // segment 14 gets 0.0015.
    local.z = static_cast<float>(totalBodyParts + 1) * kDepthStep;
    part->transform().SetLocalPosition(local);
    lastBodypart = segment;
    // Raised last, because the index, the name and the depth above all use the old count.
    totalBodyParts += 1;
}

// Leaves skinID alone, so a preview does not change the snake's own skin. Handles whose segment is
// gone are skipped.
void DemoSnake::PreviewSkin(std::int32_t id) {
    SkinManager* catalogue = SkinManager::instance;
    if (!catalogue) return;
    if (headShape) headShape->sprite = catalogue->GetHeadSkin(id);
    for (const engine::ObjectHandle& h : bodyParts)
        if (engine::GameObject* part = h.Get())
            if (DemoBodypart* piece = part->GetComponent<DemoBodypart>(); piece && piece->bodyShape)
                piece->bodyShape->sprite = catalogue->GetBodySkin(id);
}

}  // namespace Zendrik
