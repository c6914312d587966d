/*
 * Checks the scalar and rotation helpers against hand-worked values: clamped interpolation,
 * folding, angle blending, damping and rounding. Table rows print their input on failure. The
 * damping test recomputes one step in double precision instead, since the helper returns a
 * position and also updates the velocity passed to it.
 */
#include <gtest/gtest.h>

#include "engine/core/math.hpp"

using namespace engine;

TEST(MathHelpers, SmoothStepAndLerpClampT) {
    struct Case { float a, b, t, smooth, lerp; };
    // At t = 0.25 the smooth curve t²(3 − 2t) gives 0.15625, hence 1.5625 of 10. The last row runs
    // from the larger end to the smaller.
    const Case cases[] = {
        {0, 10, -1, 0, 0}, {0, 10, 0, 0, 0}, {0, 10, 0.25f, 1.5625f, 2.5f},
        {0, 10, 0.5f, 5, 5}, {0, 10, 1, 10, 10}, {0, 10, 2, 10, 10}, {4, 2, 0.5f, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(math::SmoothStep(c.a, c.b, c.t), c.smooth, 1e-5f) << "t=" << c.t;
        EXPECT_NEAR(math::Lerp(c.a, c.b, c.t), c.lerp, 1e-5f) << "t=" << c.t;
    }
}

TEST(MathHelpers, PingPongFoldsIntoUnitRange) {
    struct Case { float v, expected; };
    const Case cases[] = {{0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 0.5f}, {2, 0}, {2.75f, 0.75f}, {-0.5f, 0.5f}, {-1.5f, 0.5f}};
    for (const Case& c : cases) EXPECT_NEAR(math::PingPong01(c.v), c.expected, 1e-5f) << "v=" << c.v;
}

TEST(MathHelpers, AngleInterpolationTakesTheShorterWay) {
    struct Case { float from, to, t, expected; };
    // Results are not wrapped into 0..360: 350 plus half of 20 is 360. From 0 to 181 the
    // difference exceeds 180, so it becomes −179, and the 720 in the fifth row drops out as whole
    // turns.
    const Case cases[] = {
        {350, 10, 0.5f, 360},  // across 0 forward: +20 degrees
        {10, 350, 0.5f, 0},    // across 0 backward: −20 degrees
        {0, 180, 0.5f, 90},    // exactly half a turn goes forward (180 is not above 180)
        {0, 181, 1, -179},
        {90, 90 + 720, 1, 90},
        {0, 90, 2, 90},  // t clamped
    };
    for (const Case& c : cases) EXPECT_NEAR(math::LerpAngle(c.from, c.to, c.t), c.expected, 1e-4f) << c.from << "->" << c.to;
}

TEST(MathHelpers, SmoothDampMatchesTheDampingPolynomial) {
    // Hand-computed: T=0.12, dt=1/60: omega=16.6667, x=0.277778, e=1/(1+x+0.48x²+0.235x³)
    float v = 0;
    const float dt = 1.0f / 60.0f;
    const double omega = 2.0 / 0.12, x = omega * dt;
    const double e = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
    const double c = 0 - 10.0, k = (0 + omega * c) * dt;
    float r = math::SmoothDamp(0.0f, 10.0f, v, 0.12f, dt);
    EXPECT_NEAR(r, 10.0 + (c + k) * e, 1e-4);
    EXPECT_NEAR(v, (0 - omega * k) * e, 1e-3);
    // Never passes the target: a step that would overshoot lands exactly on it with zero velocity.
    float v2 = 1000;
    // Without the stop this step would end near 12.95: (1000 − 166.67) / 60 is 13.89, less 10 and
    // times e (0.758) gives 2.95 past the target.
    EXPECT_FLOAT_EQ(math::SmoothDamp(0.0f, 10.0f, v2, 0.12f, dt), 10.0f);
    EXPECT_FLOAT_EQ(v2, 0.0f);
    // Going down works the same way.
    float v3 = 0;
    float down = math::SmoothDamp(10.0f, 0.0f, v3, 0.12f, dt);
    EXPECT_LT(down, 10.0f);
    EXPECT_GT(down, 0.0f);
}

TEST(MathHelpers, RotationBlendIsNormalisedAndFloorTruncDiffer) {
    Quat q = math::Slerp(Quat::FromZ(0), Quat::FromZ(90), 0.5f);
    EXPECT_NEAR(q.ZAngle(), 45.0f, 1e-3f);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    EXPECT_NEAR(math::Slerp(Quat::FromZ(0), Quat::FromZ(90), 3).ZAngle(), 90.0f, 1e-3f);
    EXPECT_EQ(math::FloorToInt(-1.5f), -2);
    EXPECT_EQ(math::TruncToInt(-1.5f), -1);
    EXPECT_EQ(math::FloorToInt(65.7f / 60.0f), 1);
    // ZAngle reads −90 back as the same turn in positive degrees.
    EXPECT_NEAR(Quat::FromZ(-90).ZAngle(), 270.0f, 1e-3f);
    Vec3 r = Quat::FromZ(90).Rotate({1, 0, 0});
    EXPECT_NEAR(r.x, 0, 1e-5f);
    EXPECT_NEAR(r.y, 1, 1e-5f);
}
