/*
 * Stores the chosen food or pit skin under a key of its kind and keeps the highlight frames in
 * step. SelectButton writes the profile and then raises OnSkinSelection; enabled buttons answer by
 * comparing their id with ChoiceInUse. Nothing is passed with the event, so the write has to come
 * first.
 */
#include "shop/skin_button_controller.hpp"

#include "audio/sfx_player.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "profile/profile_store.hpp"

namespace Zendrik {

namespace {
constexpr int kSelectSfx = 10;

void SetVisible(const engine::ObjectHandle& handle, bool visible) {
    if (engine::GameObject* o = handle.Get()) o->SetActive(visible);
}
}  // namespace

std::string_view EnumName(SkinButtonController::SkinTypes type) {
    switch (type) {
    case SkinButtonController::SkinTypes::Food: return "Food";
    case SkinButtonController::SkinTypes::Pit: return "Pit";
    }
    return "Unknown";
}

// The kind's name is part of the saved key, so changing what EnumName returns would lose track of
// stored choices.
std::string SkinButtonController::SelectionKey(SkinTypes type) { return "Selected" + std::string(EnumName(type)) + "SkinID"; }

// The frame starts hidden and stays so until the first UpdateItemStatus, which Start calls.
void SkinButtonController::Awake() { SetVisible(buttonSelectFrame, false); }

void SkinButtonController::OnEnable() {
    selectionListener_ = engine::EventConnection<>(OnSkinSelection, [this] { UpdateItemStatus(); });
}

// Works on the button passed in, not on this, so the call can be bound to either object.
void SkinButtonController::SelectButton(SkinButtonController& sbc) {
    if (SfxPlayer::instance) SfxPlayer::instance->PlaySfx(kSelectSfx, 1.0f);
    engine::Log("{0} skin button selected: #{1}", sbc.skinType, sbc.skinButtonID);
    ProfileStore::WriteInt(SelectionKey(sbc.skinType), sbc.skinButtonID);
    OnSkinSelection.Raise();
}

std::int32_t SkinButtonController::ChoiceInUse() const {
    const std::int32_t stored = ProfileStore::ReadInt(SelectionKey(skinType), 0);
    // The stored id counts only if a button of the same kind carries it. If 9 is stored and the
    // food buttons run from 0 to 5, the result is 0 and food button 0 gets the frame. Every
    // refreshing button repeats this search.
    for (const SkinButtonController* other : engine::Runtime::Current().FindObjectsOfType<SkinButtonController>(true))
        if (other->skinType == skinType && other->skinButtonID == stored) return stored;
    return 0;
}

void SkinButtonController::UpdateItemStatus() {
    isSelected = skinButtonID == ChoiceInUse();
    SetVisible(buttonSelectFrame, isSelected);
}

}  // namespace Zendrik
