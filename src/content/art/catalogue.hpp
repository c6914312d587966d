#pragma once
// Every generated sprite under one stable name, for packing into atlases. Names:
//   skin/<id>/head, skin/<id>/body      snake skins by skin id
//   food/<id>/<icon>                    food skin icons by food skin id and icon index
//   pit/<id>                            field backgrounds by pit skin id
//   field/..., particle/..., booster/<id>_..., ui/...
#include <string>
#include <vector>

#include "content/art/named_image.hpp"

namespace Zendrik::art {

std::string SkinHeadName(int skinId);
std::string SkinBodyName(int skinId);
std::string FoodIconName(int foodSkinId, int icon);
std::string PitName(int pitId);

/// Paints everything (tens of milliseconds); call once at start-up.
std::vector<NamedImage> AllSprites();

}  // namespace Zendrik::art
