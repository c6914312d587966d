#pragma once
// Short-lived particle bursts from a list of templates, asked for by id (−1: any of them).
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"

namespace Zendrik {

class ParticleBurstManager : public engine::Component {
public:
    static inline ParticleBurstManager* instance = nullptr;
    std::vector<engine::Prefab> availableParticles;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    engine::ObjectHandle CreateParticle(int pID, engine::Vec3 pos, bool makeParent = false,
                                        engine::ObjectHandle parent = {}, float rotX = 0, float rotY = 0,
                                        float rotZ = 0, float scale = 1);
};

}  // namespace Zendrik
