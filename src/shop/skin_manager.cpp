/*
 * Looks up sprites and field materials by skin id, and publishes the number of skins for the
 * shop's id check. Awake must run before others use instance or totalAvailableSkins; Start then
 * applies the stored pit background. Lookups by stored id go through At, which absorbs ids outside
 * the list.
 */
#include "shop/skin_manager.hpp"

#include "engine/core/random.hpp"
#include "profile/profile_store.hpp"

namespace Zendrik {

namespace {
template <class T>
T At(const std::vector<T>& list, std::int32_t id) {
    // Ids come from the profile; one outside the catalogue (an older profile) shows the first entry.
    if (list.empty()) return T{};
    if (id < 0 || static_cast<std::size_t>(id) >= list.size()) id = 0;
    return list[static_cast<std::size_t>(id)];
}
}  // namespace

void SkinManager::Awake() {
    instance = this;
    // The count comes from the body list, and ShopController::SkinInUse accepts ids below it.
    totalAvailableSkins = static_cast<std::int32_t>(availableBodySkins.size());
}

void SkinManager::OnDestroy() {
    // If another manager has already taken over in its own Awake, its pointer must survive the end
    // of this one.
    if (instance == this) instance = nullptr;
}

engine::Sprite SkinManager::GetHeadSkin(std::int32_t id) const {
    // The -1 has to be replaced before At sees it, as At would turn it into entry 0.
    if (id == -1) id = engine::Random::Range(0, static_cast<int>(availableHeadSkins.size()));
    return At(availableHeadSkins, id);
}

engine::Sprite SkinManager::GetBodySkin(std::int32_t id) const {
    if (id == -1) id = engine::Random::Range(0, static_cast<int>(availableHeadSkins.size()));
    return At(availableBodySkins, id);
}

void SkinManager::UpdatePitBackground() {
    // Without this test an empty list would make At return a blank material and replace the one in
    // place.
    if (!gameBG || availableBackgrounds.empty()) return;
    gameBG->SetMaterial(At(availableBackgrounds, ProfileStore::ReadInt("SelectedPitSkinID", 0)));
}

void SkinManager::RandomizeMainBG() {
    const int r = engine::Random::Range(0, static_cast<int>(availableBackgrounds.size()));
    // The index is used without At, so r must lie below the list's size.
    if (gameBG && !availableBackgrounds.empty()) gameBG->SetMaterial(availableBackgrounds[static_cast<std::size_t>(r)]);
}

}  // namespace Zendrik
