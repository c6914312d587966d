#pragma once
// Every generated sprite under one stable name, for packing into atlases. Names:
//   skin/<id>/head, skin/<id>/body      snake skins by skin id
//   food/<id>/<icon>                    food skin icons by food skin id and icon index
//   pit/<id>                            field backgrounds by pit skin id
//   field/..., particle/..., booster/<id>_..., ui/...
#include <string>
#include <vector>

#include "content/art/food_skins.hpp"
#include "content/art/named_image.hpp"
#include "engine/core/job_pool.hpp"

namespace Zendrik::art {

std::string SkinHeadName(int skinId);
std::string SkinBodyName(int skinId);
std::string FoodIconName(int foodSkinId, int icon);
std::string PitName(int pitId);

/// The whole catalogue painted as independent jobs (one per sprite, skin or small set), so start-up
/// can spread them over every core together with its other work. Each job fills its own slot;
/// Take puts the slots together in one fixed order, so the sprites are the same, byte for byte,
/// however many threads ran the jobs.
class CataloguePainting {
public:
    CataloguePainting();
    /// Adds the jobs, the costliest first. The painting must outlive the batch's Run.
    void AddJobs(engine::JobBatch& batch);
    /// After the batch ran: every sprite in catalogue order.
    std::vector<NamedImage> TakeSprites();
    /// After the batch ran: the food skins (icons and tints) the food sprites came from.
    const std::vector<FoodSkinArt>& FoodSkins() const { return foods_; }

private:
    struct Skin {
        engine::Image head, body;
    };
    std::vector<Painter> painters_;          // every single-sprite job...
    std::vector<NamedImage> painted_;        // ...and its slot
    std::vector<Skin> skins_;                // one job per skin
    std::vector<NamedImage> pits_;           // one job per pit, by pit id
    std::vector<FoodSkinArt> foods_;         // one job
    std::vector<std::vector<NamedImage>> sets_;  // small sets painted whole, one job each
    std::vector<std::vector<NamedImage> (*)()> setMakers_;
};

/// Paints everything (tens of milliseconds of work, spread over the cores); call once at start-up.
std::vector<NamedImage> AllSprites();

}  // namespace Zendrik::art
