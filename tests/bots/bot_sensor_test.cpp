// A bot's ray sensors: what they see, what they ignore, and where sensor 0 sends the bot.
#include <vector>

#include "bots/bot_sensor_controller.hpp"
#include "bots/bot_world.hpp"

namespace bot_tests {
namespace {

using engine::GameObject;
using engine::Vec3;
using Zendrik::BotSensorController;

// Places volumes in front of a bot's ray sensors, calls their sensing step by hand and reads back
// the recorded hit and the bot's target. The game is stopped, so a changed target comes from the
// sensor and not from the bot's own choices. Sensors are looked up by ID among the bot's children,
// and obstacles are placed along the chosen sensor's own ray, so the tests do not depend on how a
// template mounts them.
class BotSensors : public BotWorld {
protected:
    void SetUp() override {
        BotWorld::SetUp();
        GameController::isGameStarted = false;  // the bot stays put; sensing goes on regardless
    }
    static std::vector<BotSensorController*> SensorsOf(BotController& bot) {
        std::vector<BotSensorController*> out;
        bot.gameObject().GetComponentsInChildren(out);
        return out;
    }
    static BotSensorController& Sensor(BotController& bot, int id) {
        for (BotSensorController* s : SensorsOf(bot))
            if (s->sensorID == id) return *s;
        // ADD_FAILURE records the failure but does not leave the function, so some sensor must
        // still be returned. front() needs the template to have at least one.
        ADD_FAILURE() << "the template has no sensor " << id;
        return *SensorsOf(bot).front();
    }
    /// A volume whose near edge lies `distance` along the sensor's ray.
    GameObject& Obstacle(const BotSensorController& s, float distance, const char* tag, engine::ObjectHandle owner = {}) {
        // The half unit is the volume's radius. For a distance of 3 the centre goes 3.5 along the
        // ray, which leaves the near edge at 3.
        const Vec3 at = s.transform().position() + s.transform().right() * (distance + 0.5f);
        return AddPart(tag, at, owner);
    }
};

TEST_F(BotSensors, EveryTemplateSteersWithAForwardSensorAndRecordsToTheSides) {
    const std::size_t templates = content::BotPrefabs().size();
    ASSERT_GE(templates, 4u);
    for (std::size_t t = 0; t < templates; ++t) {
        SCOPED_TRACE(t);
        // Templates stand 20 units apart, at x = -40, -20, 0, 20 and so on. The turned heading
        // means a sensor has to follow its head, not a world axis, to count as looking ahead.
        BotController& bot = AddBot({-40.0f + 20.0f * static_cast<float>(t), -60, 0}, 30, t);
        Frames(1);
        int steering = 0, sides = 0;
        for (BotSensorController* s : SensorsOf(bot)) {
            if (s->sensorID == 0) {
                ++steering;
                // Both directions have length 1, so their dot product is the cosine of the angle
                // between them, and 1 means parallel.
                EXPECT_NEAR(engine::Dot(s->transform().right(), bot.transform().right()), 1.0f, 1e-5f) << "it looks ahead";
            } else {
                ++sides;
                // A cosine below 0.95 is an angle of more than about 18 degrees.
                EXPECT_LT(engine::Dot(s->transform().right(), bot.transform().right()), 0.95f) << "it looks aside";
            }
            // Outside the head's own volume, or the head would see itself.
            EXPECT_GT(engine::Distance(s->transform().position(), bot.transform().position()), 0.5f);
        }
        EXPECT_EQ(steering, 1);
        EXPECT_GE(sides, 1);
    }
}

TEST_F(BotSensors, AnObstacleFourUnitsAheadSendsTheBotTenUnitsBehindAndEndsItsBoost) {
    BotController& bot = AddBot({20, 20, 0}, 90);
    SetLength(bot, 4);
    BotSensorController& eye = Sensor(bot, 0);
    const Vec3 head = bot.transform().position();
    const Vec3 facing = bot.transform().right();
    // Four units from the head's centre along its facing is where the ray meets the obstacle.
    const float fromSensor = 4.0f - engine::Dot(eye.transform().position() - head, facing);
    Obstacle(eye, fromSensor, "PlayerBody");
    // Without a running boost, the later check for a speed of 1 would pass even if the maneuver
    // dropped nothing.
    bot.StartCoroutine(bot.BotSpeedBoostCo());
    eye.ManageCollisions();
    EXPECT_TRUE(eye.isTouchingAnything);
    // Measured from the head, not from the sensor or the obstacle: a head at (20, 20) facing up
    // the y axis would be sent to (20, 10).
    const Vec3 expected = head - facing * 10.0f;
    EXPECT_NEAR(bot.botTargetPoint.x, expected.x, 1e-3f);
    EXPECT_NEAR(bot.botTargetPoint.y, expected.y, 1e-3f);
    EXPECT_EQ(bot.moveSpeedBoost, 1.0f) << "a maneuver drops the boost";
    EXPECT_NEAR(bot.myTargetInScene->transform().position().y, expected.y, 1e-3f) << "the marker moves there";
}

enum class Seen { Nothing, OwnBody, OtherSnake };

// The touching field is the flag expected after sensing, and steers tells whether the bot's target
// must have changed.
struct SensorCase {
    const char* name;
    int sensorID;
    Seen seen;
    bool touching;
    bool steers;
};

TEST_F(BotSensors, OnlySensorZeroSteersAndTheBotsOwnBodyLeavesTheLastReadingAsItWas) {
    // Planted as an old reading, together with a true flag, so that cleared, kept and overwritten
    // readings all look different.
    const Vec3 earlier{1, 2, 0};
    const SensorCase cases[] = {
        {"clear ray resets the reading", 0, Seen::Nothing, false, false},
        {"own body: the earlier reading stands", 0, Seen::OwnBody, true, false},
        {"another snake: sensor 0 steers", 0, Seen::OtherSnake, true, true},
        {"another snake: a side sensor only records", 1, Seen::OtherSnake, true, false},
    };
    for (const SensorCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorld();
        BotController& bot = AddBot({-20, 40, 0});
        SetLength(bot, 6);
        BotSensorController& eye = Sensor(bot, c.sensorID);
        // This head only lends its handle as the obstacle's owner, which makes the obstacle part
        // of another snake. It is parked away from the ray.
        const engine::GameObject& rival = AddPart("BotHead", {60, 60, 0});
        if (c.seen == Seen::OwnBody) {
            engine::GameObject& own = *bot.bodyParts.back();
            // The tail segment is moved 2 units along the ray, so the sensor really has its own
            // body in front of it.
            own.transform().SetPosition(eye.transform().position() + eye.transform().right() * 2.0f);
        }
        if (c.seen == Seen::OtherSnake) Obstacle(eye, 3, "BotBody", rival.handle());
        eye.isTouchingAnything = true;
        eye.collisionPoint = earlier;
        const Vec3 targetBefore{5, 5, 0};
        bot.botTargetPoint = targetBefore;
        eye.ManageCollisions();
        EXPECT_EQ(eye.isTouchingAnything, c.touching);
        // In table order the point is zero, then the planted (1, 2, 0), then the near edge 3 units
        // along the ray.
        const Vec3 expectedPoint = c.seen == Seen::Nothing ? Vec3{}
                                   : c.seen == Seen::OwnBody ? earlier
                                                             : eye.ray.origin + eye.ray.direction * 3.0f;
        EXPECT_NEAR(engine::Distance(eye.collisionPoint, expectedPoint), 0.0f, 1e-3f);
        EXPECT_EQ(bot.botTargetPoint != targetBefore, c.steers);
        // The expected point above multiplies the direction by 3, which is a distance of 3 units
        // only if the direction has length 1.
        EXPECT_NEAR(eye.ray.direction.Magnitude(), 1.0f, 1e-5f);
    }
}

TEST_F(BotSensors, TheRaySeesNothingBeyondItsDepthNorOffTheSnakesLayer) {
    BotController& bot = AddBot({-20, 40, 0});
    SetLength(bot, 4);
    BotSensorController& eye = Sensor(bot, 0);
    // The near edge lies 0.2 past the ray's end, so the volume is missed by distance alone.
    Obstacle(eye, eye.collisionDepth + 0.2f, "PlayerBody");
    // At 2 units the pellet is closer than the snake that sensor 0 sees at 3 in the test above, so
    // only its layer can hide it. One sensing call covers both objects, and seeing either would
    // set the flag.
    engine::GameObject& pellet = AddPellet(eye.transform().position() + eye.transform().right() * 2.0f);
    eye.ManageCollisions();
    EXPECT_FALSE(eye.isTouchingAnything) << "pellets lie on another layer: " << pellet.name;
}

}  // namespace
}  // namespace bot_tests
