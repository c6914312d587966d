/*
 * Gives the standings tests a small world: a real leaderboard manager in a fresh runtime, with
 * snakes that have no behaviour set up beyond a name, a head and a length. SetUp saves the static
 * match state, builds the board and runs it past its opening delay; tests then add snakes, refresh
 * the board and read rows back with RowAt. The event and the match state are static and outlive
 * the runtime, so TearDown must unsubscribe and restore them.
 */
#pragma once
// A field of stand-in snakes of chosen lengths, a leaderboard with ten rows, and the crown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "match/game_controller.hpp"
#include "match/snake.hpp"
#include "profile/profile_store.hpp"
#include "standings/crown_controller.hpp"
#include "standings/ingame_leaderboard_manager.hpp"
#include "standings/list_item.hpp"

namespace standings_tests {

using Zendrik::GameController;
using Zendrik::IngameLeaderboardManager;
using Zendrik::ListItem;
using Zendrik::Snake;

// The colours all differ, so a row's colour alone tells its tier. Green is never handed to the
// board in SetUp; the tests expect the manager to supply it.
inline constexpr engine::Color kGold{1, 0.8f, 0, 1}, kSilver{0.8f, 0.8f, 0.8f, 1}, kBronze{0.8f, 0.5f, 0.2f, 1};
inline constexpr engine::Color kPlain{1, 1, 1, 0.9f}, kGreen{0, 1, 0, 1};

class StandingsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        Zendrik::ProfileStore::UseInMemoryOnly();
        // These statics are shared by every test in the process, so their values are kept here and
        // put back in TearDown.
        finished_ = GameController::isGameFinished;
        playerScore_ = GameController::playerScore;
        GameController::isGameFinished = false;
        GameController::mainPlayerObject.Reset();
        runtime = std::make_unique<engine::Runtime>();
        runtime->Build([&] {
            engine::GameObject& rows = runtime->CreateObject("Rows");
            engine::GameObject& o = runtime->CreateObject("IngameLeaderboardManager");
            board = &o.AddComponent<IngameLeaderboardManager>();
            board->listItemsParent = rows.handle();
            board->listItemTemplate = RowPrefab();
            board->tierColors = {kGold, kSilver, kBronze};
            board->defaultColor = kPlain;
        });
        raised = 0;
        // The callback captures this fixture, so the token is kept to remove it before the fixture
        // goes away.
        updates_ = IngameLeaderboardManager::OnLeaderboardUpdated.Subscribe([this] { ++raised; });
        // Twenty frames are about 0.33 s, past the point where refreshes count but short of the
        // board's own first one at half a second, so a test can still count events exactly.
        Frames(20);  // rows on the first frame; refreshes count from a quarter second
    }
    void TearDown() override {
        IngameLeaderboardManager::OnLeaderboardUpdated.Unsubscribe(updates_);
        // The runtime goes before the statics are restored, so nothing its objects write while
        // being destroyed outlasts the test.
        runtime.reset();
        GameController::isGameFinished = finished_;
        GameController::playerScore = playerScore_;
        GameController::mainPlayerObject.Reset();
        engine::log::SetStderrEnabled(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime->Frame(1.0f / 60.0f);
            engine::Input::State().EndFrame();
        }
    }

    /// A snake that is only a length and a name; the player's also becomes the match's main player.
    Snake& AddSnake(const std::string& name, int length, bool player = false) {
        engine::GameObject& o = runtime->CreateObject(name);
        // The tag must be set before SetLength is called, which uses it to decide whether the
        // player's score changes too.
        o.tag = player ? "PlayerHead" : "BotHead";
        engine::GameObject& head = runtime->CreateObject(name + "-Head", o.handle());
        Snake& s = o.AddComponent<Snake>();
        s.nickname = name;
        s.headPart = head.handle();
        SetLength(s, length);
        if (player) GameController::SetMainPlayer(o);
        return s;
    }
    static void SetLength(Snake& s, int length) {
        // Only the number of body parts matters, so the handles are empty: a length of 17 means 17
        // of them, and for the player also a score of 17.
        s.bodyParts.assign(static_cast<std::size_t>(length), engine::ObjectHandle{});
        if (s.gameObject().CompareTag("PlayerHead")) GameController::playerScore = length;
    }
    struct Row {
        int rank;
        std::string name;
        int score;
        engine::Color color;
    };
    // Reading a row also checks that its three labels show the values stored in the item, so each
    // test that reads rows covers the text as well. The colour is taken from the rank label alone.
    // An index past the last row throws, through at().
    Row RowAt(std::size_t i) const {
        const ListItem& item = *board->UIListItems.at(i)->GetComponent<ListItem>();
        const auto* rankText = item.rankUI->GetComponent<engine::ui::TextLabel>();
        EXPECT_EQ(rankText->text, std::to_string(item.rank));
        EXPECT_EQ(item.scoreUI->GetComponent<engine::ui::TextLabel>()->text, std::to_string(item.score));
        EXPECT_EQ(item.playerNameUI->GetComponent<engine::ui::TextLabel>()->text, item.playerName);
        return {item.rank, item.playerName, item.score, rankText->color};
    }

    // The runtime owns the board's object, so the board pointer is valid only until TearDown or
    // the next SetUp.
    std::unique_ptr<engine::Runtime> runtime;
    IngameLeaderboardManager* board = nullptr;
    int raised = 0;

private:
    static engine::Prefab RowPrefab() {
        return {"Row", [](engine::GameObject& root) {
                    root.AddComponent<engine::ui::UiRect>();
                    auto& item = root.AddComponent<ListItem>();
                    auto label = [&](const char* name) {
                        // The prefab is built by a static function without access to the fixture,
                        // so the labels are created through the current runtime.
                        engine::GameObject& o = engine::Runtime::Current().CreateObject(name, root.handle());
                        o.AddComponent<engine::ui::UiRect>();
                        o.AddComponent<engine::ui::TextLabel>();
                        return o.handle();
                    };
                    item.rankUI = label("Rank");
                    item.playerNameUI = label("Name");
                    item.scoreUI = label("Score");
                }};
    }
    bool finished_ = false;
    std::int32_t playerScore_ = 0;
    engine::Event<>::Token updates_ = 0;
};

}  // namespace standings_tests
