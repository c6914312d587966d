#include "content/art/catalogue.hpp"

#include "content/art/booster_icons.hpp"
#include "content/art/field_sprites.hpp"
#include "content/art/food_skins.hpp"
#include "content/art/menu_art.hpp"
#include "content/art/particles.hpp"
#include "content/art/pit_backgrounds.hpp"
#include "content/art/shop_art.hpp"
#include "content/art/snake_skins.hpp"
#include "content/art/ui_sprites.hpp"
#include "content/art/wheel_art.hpp"

namespace Zendrik::art {
namespace {

void Append(std::vector<NamedImage>& out, std::vector<NamedImage>&& more) {
    for (NamedImage& n : more) out.push_back(std::move(n));
}

}  // namespace

std::string SkinHeadName(int skinId) { return "skin/" + std::to_string(skinId) + "/head"; }
std::string SkinBodyName(int skinId) { return "skin/" + std::to_string(skinId) + "/body"; }
std::string FoodIconName(int foodSkinId, int icon) {
    return "food/" + std::to_string(foodSkinId) + "/" + std::to_string(icon);
}
std::string PitName(int pitId) { return "pit/" + std::to_string(pitId); }

std::vector<NamedImage> AllSprites() {
    std::vector<NamedImage> out;
    std::vector<SnakeSkinArt> skins = MakeSnakeSkins();
    for (std::size_t i = 0; i < skins.size(); ++i) {
        out.push_back({SkinHeadName(static_cast<int>(i)), std::move(skins[i].head)});
        out.push_back({SkinBodyName(static_cast<int>(i)), std::move(skins[i].body)});
    }
    std::vector<FoodSkinArt> foods = MakeFoodSkins();
    for (std::size_t f = 0; f < foods.size(); ++f) {
        for (std::size_t i = 0; i < foods[f].icons.size(); ++i) {
            out.push_back({FoodIconName(static_cast<int>(f), static_cast<int>(i)), std::move(foods[f].icons[i])});
        }
    }
    std::vector<NamedImage> pits = MakePitBackgrounds();
    for (std::size_t i = 0; i < pits.size(); ++i) out.push_back({PitName(static_cast<int>(i)), std::move(pits[i].image)});
    Append(out, MakeFieldSprites());
    Append(out, MakeParticleTextures());
    Append(out, MakeBoosterIcons());
    Append(out, MakeUiSprites());
    Append(out, MakeMenuSprites());
    Append(out, MakeShopSprites());
    Append(out, MakeWheelSprites());
    return out;
}

}  // namespace Zendrik::art
