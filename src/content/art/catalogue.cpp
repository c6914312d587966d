/*
 * Builds sprite names from ids and paints the catalogue in three phases. The constructor sizes the
 * slot vectors, AddJobs queues lambdas that write into them by index, and TakeSprites empties them
 * into one list. The jobs need no lock because each writes a different element or member and none
 * resizes a shared vector. Queue order and list order are independent, so either can change
 * without the other.
 */
#include "content/art/catalogue.hpp"

#include "content/art/booster_icons.hpp"
#include "content/art/field_sprites.hpp"
#include "content/art/menu_art.hpp"
#include "content/art/particles.hpp"
#include "content/art/pit_backgrounds.hpp"
#include "content/art/shop_art.hpp"
#include "content/art/snake_skins.hpp"
#include "content/art/ui_sprites.hpp"
#include "content/art/wheel_art.hpp"

namespace Zendrik::art {

std::string SkinHeadName(int skinId) { return "skin/" + std::to_string(skinId) + "/head"; }
std::string SkinBodyName(int skinId) { return "skin/" + std::to_string(skinId) + "/body"; }
std::string FoodIconName(int foodSkinId, int icon) {
    return "food/" + std::to_string(foodSkinId) + "/" + std::to_string(icon);
}
std::string PitName(int pitId) { return "pit/" + std::to_string(pitId); }

namespace {

// The catalogue's order after the skins, foods and pits. The wheel and interface sprites are
// painted one per job (they hold the costliest pictures); these smaller sets go whole.
enum SetSlot { kField, kParticles, kBoosters, kMenu, kShop, kSetCount };

}  // namespace

CataloguePainting::CataloguePainting() {
    std::vector<Painter> wheel = WheelPainters();
    std::vector<Painter> ui = UiPainters();
    // Slots: the interface sprites first, then the wheel's, as the catalogue lists them.
    painters_ = std::move(ui);
    // Interface painters fill the front and wheel painters the rest. AddJobs and TakeSprites find
    // the border by asking for UiPainters().size() again, so that count must stay the same between
    // calls.
    painters_.insert(painters_.end(), wheel.begin(), wheel.end());
    painted_.resize(painters_.size());
    skins_.resize(static_cast<std::size_t>(SnakeSkinCount()));
    pits_.resize(PitPainters().size());
    sets_.resize(kSetCount);
    setMakers_.resize(kSetCount);
    // A new set needs an enum slot, a maker here, an entry in the AddJobs loop and an append in
    // TakeSprites.
    setMakers_[kField] = MakeFieldSprites;
    setMakers_[kParticles] = MakeParticleTextures;
    setMakers_[kBoosters] = MakeBoosterIcons;
    setMakers_[kMenu] = MakeMenuSprites;
    setMakers_[kShop] = MakeShopSprites;
}

void CataloguePainting::AddJobs(engine::JobBatch& batch) {
    const std::size_t uiCount = UiPainters().size();
    // The wheel's body is the largest single picture: start it first.
    for (std::size_t i = uiCount; i < painters_.size(); ++i) batch.Add([this, i] { painted_[i] = painters_[i](); });
    const std::vector<Painter> pits = PitPainters();
    // The painter is copied into the job because this vector is local and gone when the batch
    // runs; painters_ is a member and is reached through this.
    for (std::size_t i = 0; i < pits.size(); ++i) batch.Add([this, i, paint = pits[i]] { pits_[i] = paint(); });
    for (std::size_t i = 0; i < uiCount; ++i) batch.Add([this, i] { painted_[i] = painters_[i](); });
    for (int set : {kBoosters, kMenu, kField, kShop, kParticles})
        batch.Add([this, set] { sets_[static_cast<std::size_t>(set)] = setMakers_[static_cast<std::size_t>(set)](); });
    // This job replaces the whole member, so nothing else may touch foods_ while the batch runs.
    batch.Add([this] { foods_ = MakeFoodSkins(); });
    for (std::size_t i = 0; i < skins_.size(); ++i)
        batch.Add([this, i] {
            SnakeSkinArt skin = MakeSnakeSkin(static_cast<int>(i));
            skins_[i] = {std::move(skin.head), std::move(skin.body)};
        });
}

// Most pictures are moved out of their slots, so a second call would not return them again.
std::vector<NamedImage> CataloguePainting::TakeSprites() {
    std::vector<NamedImage> out;
    // Takes the half-open range [from, to), which lets painted_ be listed in two separate pieces.
    auto append = [&out](std::vector<NamedImage>& more, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) out.push_back(std::move(more[i]));
    };
    for (std::size_t i = 0; i < skins_.size(); ++i) {
        out.push_back({SkinHeadName(static_cast<int>(i)), std::move(skins_[i].head)});
        out.push_back({SkinBodyName(static_cast<int>(i)), std::move(skins_[i].body)});
    }
    // Food icons are copied, not moved, so that FoodSkins() still holds its pictures afterwards.
    for (std::size_t f = 0; f < foods_.size(); ++f)
        for (std::size_t i = 0; i < foods_[f].icons.size(); ++i)
            out.push_back({FoodIconName(static_cast<int>(f), static_cast<int>(i)), foods_[f].icons[i]});
    // The name comes from the slot index; the one the painter gave is dropped.
    for (std::size_t i = 0; i < pits_.size(); ++i) out.push_back({PitName(static_cast<int>(i)), std::move(pits_[i].image)});
    const std::size_t uiCount = UiPainters().size();
    append(sets_[kField], 0, sets_[kField].size());
    append(sets_[kParticles], 0, sets_[kParticles].size());
    append(sets_[kBoosters], 0, sets_[kBoosters].size());
    append(painted_, 0, uiCount);
    append(sets_[kMenu], 0, sets_[kMenu].size());
    append(sets_[kShop], 0, sets_[kShop].size());
    append(painted_, uiCount, painted_.size());
    return out;
}

std::vector<NamedImage> AllSprites() {
    CataloguePainting painting;
    engine::JobBatch batch;
    painting.AddJobs(batch);
    // The slots are filled only by this call, so it has to come between AddJobs and TakeSprites.
    batch.Run();
    return painting.TakeSprites();
}

}  // namespace Zendrik::art
