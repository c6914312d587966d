/*
 * Creates a burst from one of the listed templates, turned, scaled and optionally attached to a
 * parent. An empty list, an id out of range or a failed creation gives an empty handle, so callers
 * should check the handle before using it.
 */
#include "effects/particle_burst_manager.hpp"

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"

namespace Zendrik {

namespace {
engine::Quat FromEuler(float x, float y, float z) {
    auto axis = [](float deg, float ax, float ay, float az) {
        // A quaternion holds half the rotation angle: 90 degrees about z gives roughly (0, 0,
        // 0.707, 0.707).
        const float h = deg * engine::kDeg2Rad * 0.5f;
        return engine::Quat{ax * std::sin(h), ay * std::sin(h), az * std::sin(h), std::cos(h)};
    };
    // z, then x, then y, the order editors apply Euler angles in.
    return axis(y, 0, 1, 0) * axis(x, 1, 0, 0) * axis(z, 0, 0, 1);
}
}  // namespace

engine::ObjectHandle ParticleBurstManager::CreateParticle(int pID, engine::Vec3 pos, bool makeParent,
                                                          engine::ObjectHandle parent, float rotX, float rotY,
                                                          float rotZ, float scale) {
    if (availableParticles.empty()) return {};
    // The empty list is ruled out before this, so there is something to pick from; other negative
    // ids fail the range check below.
    if (pID == -1) pID = engine::Random::Range(0, static_cast<int>(availableParticles.size()));
    if (pID < 0 || static_cast<std::size_t>(pID) >= availableParticles.size()) return {};
    engine::ObjectHandle h = engine::Runtime::Current().Instantiate(availableParticles[static_cast<std::size_t>(pID)], pos,
                                                                    FromEuler(rotX, rotY, rotZ));
    engine::GameObject* burst = h.Get();
    if (!burst) return {};
    burst->name = "Particle";
    // Multiplies the template's own scale instead of replacing it: a template at 2 asked for at
    // 1.5 ends up at 3. This happens before any parent is set.
    burst->transform().SetLocalScale(burst->transform().localScale() * scale);
    if (makeParent) burst->transform().SetParent(parent, true);
    return h;
}

}  // namespace Zendrik
