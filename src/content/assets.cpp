#include "content/assets.hpp"

#include "content/art/catalogue.hpp"
#include "content/art/food_skins.hpp"
#include "content/art/particles.hpp"
#include "content/sound/effects.hpp"
#include "content/sound/music.hpp"
#include "engine/core/job_pool.hpp"
#include "engine/core/log.hpp"
#include "engine/render/sprite_registry.hpp"

namespace content {
namespace {

GameArt RegisterArt(std::vector<Zendrik::art::NamedImage> sprites, const std::vector<Zendrik::art::FoodSkinArt>& foodArt) {
    GameArt art;
    for (auto& s : sprites) {
        // Every picture is one field unit across at scale 1; scene data scales from there.
        const float ppu = static_cast<float>(s.image.width > 0 ? s.image.width : 1);
        engine::Sprite added = engine::SpriteRegistry::Instance().Add(s.name, std::move(s.image), ppu);
        if (s.sliceBorder > 0) engine::SpriteRegistry::Instance().SetBorder(added, engine::SliceBorder::Uniform(s.sliceBorder));
    }
    for (int i = 0;; ++i) {
        engine::Sprite head = engine::SpriteRegistry::Instance().Find(Zendrik::art::SkinHeadName(i));
        engine::Sprite body = engine::SpriteRegistry::Instance().Find(Zendrik::art::SkinBodyName(i));
        if (!head || !body) break;
        art.heads.push_back(head);
        art.bodies.push_back(body);
    }
    auto foods = std::make_shared<std::vector<Zendrik::FoodSkin>>();
    for (std::size_t f = 0; f < foodArt.size(); ++f) {
        Zendrik::FoodSkin skin;
        skin.canUseRandomizedColors = foodArt[f].randomizedColors;
        skin.availableColors = foodArt[f].colors;
        for (std::size_t i = 0; i < foodArt[f].icons.size(); ++i)
            if (engine::Sprite icon = engine::SpriteRegistry::Instance().Find(Zendrik::art::FoodIconName(static_cast<int>(f), static_cast<int>(i))))
                skin.availableIcons.push_back(icon);
        foods->push_back(std::move(skin));
    }
    art.foodSkins = std::move(foods);
    for (int i = 0;; ++i) {
        engine::Sprite tile = engine::SpriteRegistry::Instance().Find(Zendrik::art::PitName(i));
        if (!tile) break;
        engine::Material m;
        m.texture = tile;
        m.tiling = {24, 24};  // one tile every ~8 units across the arena's background
        art.pits.push_back(m);
    }
    for (const Zendrik::art::BurstTemplateArt& t : Zendrik::art::MakeBurstTemplates()) {
        Zendrik::BurstSettings b;
        b.texture = engine::SpriteRegistry::Instance().Find(t.texture);
        b.count = t.count;
        b.lifetime = t.lifetime;
        b.speedMin = t.speedMin;
        b.speedMax = t.speedMax;
        b.sizeStart = t.sizeStart;
        b.sizeEnd = t.sizeEnd;
        b.colorStart = t.colorStart;
        b.colorEnd = t.colorEnd;
        b.spread = t.spread;
        b.gravity = t.gravity;
        b.randomHue = t.randomHue;
        art.bursts.push_back(b);
    }
    return art;
}

struct Generated {
    GameArt art;
    GameSounds sounds;
};

// All the art and sound at once, as one batch of jobs over the cores: the music tracks are the
// longest single jobs, so they start first, and the effects fill the gaps at the end. Sprites
// enter the registry afterwards, on the thread that asks for them, in catalogue order.
class Generation {
public:
    Generation() : effects_(Zendrik::sound::kEffectCount) {
        batch_.Add([this] { menuMusic_ = Zendrik::sound::MakeMenuMusic(); });
        batch_.Add([this] { matchMusic_ = Zendrik::sound::MakeMatchMusic(); });
        painting_.AddJobs(batch_);
        for (int id = 0; id < Zendrik::sound::kEffectCount; ++id)
            batch_.Add([this, id] { effects_[static_cast<std::size_t>(id)] = Zendrik::sound::MakeEffectClip(id); });
        batch_.Start();
    }

    Generated Finish() {
        batch_.Wait();
        Generated g;
        g.art = RegisterArt(painting_.TakeSprites(), painting_.FoodSkins());
        for (engine::ClipData& clip : effects_) g.sounds.effects.push_back(engine::AudioClip::From(std::move(clip)));
        g.sounds.menuMusic = engine::AudioClip::From(std::move(menuMusic_));
        g.sounds.matchMusic = engine::AudioClip::From(std::move(matchMusic_));
        return g;
    }

private:
    Zendrik::art::CataloguePainting painting_;
    engine::ClipData menuMusic_, matchMusic_;
    std::vector<engine::ClipData> effects_;
    engine::JobBatch batch_;  // last: at exit it waits for jobs that still write the members above
};

// Made on first use; the job pool it starts is made inside, so it outlives the generation at exit.
Generation& Begun() {
    static Generation generation;
    return generation;
}

const Generated& Content() {
    static const Generated generated = Begun().Finish();
    return generated;
}

}  // namespace

void BeginGenerating() { Begun(); }

const GameArt& Art() { return Content().art; }

const GameSounds& Sounds() { return Content().sounds; }

engine::Sprite SpriteNamed(std::string_view name) {
    Art();
    engine::Sprite s = engine::SpriteRegistry::Instance().Find(name);
    if (!s) engine::Log("No sprite named \"{0}\" in the catalogue", name);
    return s;
}

}  // namespace content
