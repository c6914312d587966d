// Experience levels: the table at every boundary, the editor's keys, and the manager that lives
// for the whole run.
#include <limits>

#include "engine/core/application.hpp"
#include "progression/xp_manager.hpp"
#include "support/match_fixture.hpp"

using Zendrik::XpManager;

// Rows come in pairs around a limit: 199 is still level 1 with 200 as its target, while 200 is
// already level 2 with 500 as its target. Totals below zero count as level 1. From 76700 on the
// level stays 10 and the target stays 1000000, even for totals at or past it.
TEST(XpLevels, EveryBoundaryBelongsToTheHigherLevel) {
    const struct {
        std::int32_t xp;
        std::int32_t level;
        std::int32_t next;
    } table[] = {
        {std::numeric_limits<std::int32_t>::min(), 1, 200},
        {-150, 1, 200},
        {0, 1, 200},
        {199, 1, 200},
        {200, 2, 500},
        {499, 2, 500},
        {500, 3, 1100},
        {1099, 3, 1100},
        {1100, 4, 2300},
        {2299, 4, 2300},
        {2300, 5, 4700},
        {4699, 5, 4700},
        {4700, 6, 9500},
        {9499, 6, 9500},
        {9500, 7, 19100},
        {19099, 7, 19100},
        {19100, 8, 38300},
        {38299, 8, 38300},
        {38300, 9, 76700},
        {76699, 9, 76700},
        {76700, 10, 1000000},
        {1000000, 10, 1000000},
        {std::numeric_limits<std::int32_t>::max(), 10, 1000000},
    };
    for (const auto& row : table) {
        EXPECT_EQ(XpManager::GetLevelByXP(row.xp), row.level) << row.xp;
        EXPECT_EQ(XpManager::GetNextLevelXP(row.xp), row.next) << row.xp;
    }
}

class XpManagerInMatch : public testing_support::MatchFixture {
protected:
    // The editor flag is set through a static call and so outlives the fixture. Clearing it here
    // covers a test that ends before its own reset.
    void TearDown() override {
        MatchFixture::TearDown();
        engine::Application::SetEditor(false);
    }
    // The key is down for exactly one frame. The release is recorded after that frame, so the
    // caller has to run another one for the game to see it.
    void Press(engine::KeyCode key) {
        engine::Input::State().OnKey(key, true);
        Frames(1);
        engine::Input::State().OnKey(key, false);
    }
};

TEST_F(XpManagerInMatch, LivesAcrossSceneLoadsAndIsCreatedOnce) {
    StartMatch(0);
    ASSERT_NE(XpManager::instance, nullptr);
    // A handle is kept rather than a pointer because it tests false once its object is destroyed,
    // which is how the loop can tell survival from replacement.
    const engine::ObjectHandle manager = XpManager::instance->objectHandle();
    for (int i = 0; i < 2; ++i) {
        Zendrik::GameController::instance->Restart();
        Frames(2);
        EXPECT_TRUE(manager) << "survived the reload";
        // A reload that built a second manager would give 2 here. The next check catches an
        // instance that was repointed to some other object.
        EXPECT_EQ(runtime->FindObjectsOfType<XpManager>().size(), 1u);
        EXPECT_EQ(XpManager::instance, manager->GetComponent<XpManager>());
    }
}

TEST_F(XpManagerInMatch, EditorKeysChangeTheSavedTotalAndReloadTheScene) {
    // Plus adds 150, minus takes 150 away and R sets zero. With the editor flag off, the same keys
    // must leave the total at `before`.
    const struct {
        engine::KeyCode key;
        std::int32_t before;
        std::int32_t after;
    } cases[] = {
        {engine::KeyCode::KeypadPlus, 100, 250},
        {engine::KeyCode::KeypadMinus, 100, -50},  // the total may go negative
        {engine::KeyCode::R, 777, 0},
    };
    for (bool editor : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(c.key) << (editor ? " in the editor" : " on a device"));
            StartMatch(0);
            engine::Application::SetEditor(editor);
            // Written after the match has started, so nothing done while starting it can alter the
            // total the key acts on.
            Zendrik::ProfileStore::WriteInt("PlayerCurrentXP", c.before);
            const engine::ObjectHandle match = Zendrik::GameController::instance->objectHandle();
            engine::log::Capture log;
            Press(c.key);
            // The extra frame leaves time for the reload, after which the old controller's handle
            // tests false.
            Frames(1);
            EXPECT_EQ(Zendrik::ProfileStore::ReadInt("PlayerCurrentXP", 0), editor ? c.after : c.before);
            EXPECT_EQ(log.Contains("PlayerCurrentXP: " + std::to_string(c.after)), editor);
            EXPECT_EQ(!match, editor) << "the scene is loaded again";
            engine::Application::SetEditor(false);
        }
    }
}
