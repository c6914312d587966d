/*
 * Builds a small world of randomly moving objects that multiply on contact, steps it for a fixed
 * number of frames and compares hashes of the end state between runs. Scene building, movement and
 * respawning draw from one shared random sequence, so a change in update or contact order shifts
 * the later draws.
 */
#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/colliders.hpp"
#include "support/recorder.hpp"

using namespace engine;

namespace {

/// Wanders randomly and respawns a copy of itself on contact, so draws, contacts and creation all mix.
class Wanderer : public Component {
public:
    void Update() override {
        Vec2 step = Random::InsideUnitCircle() * (Time::deltaTime() * 20.0f);
        transform().Translate(Vec3(step));
    }
    void OnTriggerEnter(Collider&) override {
        if (gameObject().runtime().ObjectCount() < 80) {
            GameObject& twin = gameObject().runtime().CreateObject("twin");
            // Braces evaluate left to right, so x is drawn before y whatever the compiler; plain
            // function arguments would leave that order open.
            twin.transform().SetPosition({Random::Range(-10.0f, 10.0f), Random::Range(-10.0f, 10.0f), 0});
            twin.AddComponent<SphereCollider>(0.5f);
            twin.AddComponent<Wanderer>();
        }
    }
};

std::uint64_t RunSeeded(std::uint64_t seed, int frames) {
    // Seeding comes before the scene load, whose builder already draws two coordinates for each of
    // its 40 objects.
    Random::Seed(seed);
    Runtime rt;
    rt.RegisterScene("World", [](Runtime& r) {
        for (int i = 0; i < 40; ++i) {
            GameObject& o = r.CreateObject("w" + std::to_string(i));
            o.transform().SetPosition({Random::Range(-10.0f, 10.0f), Random::Range(-10.0f, 10.0f), 0});
            o.AddComponent<SphereCollider>(0.5f);
            o.AddComponent<Wanderer>();
        }
    });
    rt.LoadSceneNow("World");
    for (int i = 0; i < frames; ++i) rt.Frame(testing_support::kFrame);
    return rt.StateHash();
}

}  // namespace

TEST(Determinism, TheSameSeedGivesTheSameWorldAndAnotherSeedDoesNot) {
    const std::uint64_t a = RunSeeded(11, 300);
    EXPECT_EQ(a, RunSeeded(11, 300));
    EXPECT_NE(a, RunSeeded(12, 300));
}
