// The nickname list, the draw, and the floating label that follows a head and leaves with it.
#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <string>

#include "bots/bot_world.hpp"
#include "bots/nickname_controller.hpp"
#include "bots/nickname_generator.hpp"
#include "content/nicknames.hpp"
#include "engine/render/text_renderer.hpp"

namespace bot_tests {
namespace {

using engine::GameObject;
using Zendrik::NicknameController;
using Zendrik::NicknameGenerator;

TEST(NicknameList, Holds213DistinctOneWordHandles) {
    const std::string_view list = content::NicknameList();
    // The 1612 characters checked below take in the 212 commas between the 213 names, which leaves
    // 1400 for the names themselves.
    const std::vector<std::string_view> names = NicknameGenerator::SplitNames(list);
    EXPECT_EQ(names.size(), 213u);
    EXPECT_EQ(list.size(), 1612u);
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size()) << "no name twice";
    const std::regex handle("[A-Za-z0-9_.!]{3,15}");
    int lettersOnly = 0;
    for (std::string_view n : names) {
        EXPECT_TRUE(std::regex_match(n.begin(), n.end(), handle)) << "'" << n << "'";
        // all_of yields 0 or 1, so the sum counts the names made of letters alone; more than 190
        // of 213 leaves at most 22 with a digit or a sign. The cast matters because isalpha is
        // undefined for a negative char.
        lettersOnly += std::all_of(n.begin(), n.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); });
    }
    EXPECT_GT(lettersOnly, 190) << "only a few use digits or signs";
    for (const char* n : {"Scooter", "TrailBoom", "Bomber", "Kraken", "Cobra", "Reaper", "Ronin", "Titanium", "Tempest",
                          "Hydra", "Minotaur", "Leviathan"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
}

TEST(NicknameList, SplitsAtEveryCommaOnly) {
    using V = std::vector<std::string_view>;
    // Empty text gives no names at all, not one empty name.
    EXPECT_EQ(NicknameGenerator::SplitNames(""), V{});
    EXPECT_EQ(NicknameGenerator::SplitNames("Solo"), V{"Solo"});
    // The space stays inside the name. The extra parentheses keep the macro from taking the comma
    // in the braces as an argument separator.
    EXPECT_EQ(NicknameGenerator::SplitNames("A b,C"), (V{"A b", "C"}));
}

class Nicknames : public BotWorld {
protected:
    NicknameGenerator& AddGenerator() {
        NicknameGenerator* generator = nullptr;
        runtime->Build([&] {
            GameObject& labels = runtime->CreateObject("Nicknames");
            generator = &runtime->CreateObject("NicknameGenerator").AddComponent<NicknameGenerator>();
            generator->stickyNameTemplate = content::NameLabelPrefab();
            generator->nicknameParent = labels.handle();
            generator->nicknameList = std::string(content::NicknameList());
        });
        return *generator;
    }
};

TEST_F(Nicknames, EveryNameOfTheListCanBeDrawnAndNothingElse) {
    NicknameGenerator& generator = AddGenerator();
    const std::vector<std::string_view> names = NicknameGenerator::SplitNames(generator.nicknameList);
    std::set<std::string> drawn;
    // SetUp seeds Random with 1, so the draws repeat from run to run. An even draw takes each of
    // the 213 names about 28 times in 6000, which makes a missed name very unlikely.
    for (int i = 0; i < 6000; ++i) drawn.insert(generator.GenerateNickname());
    // The first and the last name included: the index runs over the whole list.
    EXPECT_EQ(drawn.size(), names.size());
    for (const std::string& n : drawn) EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    // The names are views that own no characters, so the lookups above must be over before the
    // list is cleared. An empty list must give an empty nickname.
    generator.nicknameList.clear();
    EXPECT_EQ(generator.GenerateNickname(), "");
}

TEST_F(Nicknames, ABotsLabelFloatsTwoUnitsAboveItsHeadAndGoesAFrameAfterIt) {
    NicknameGenerator& generator = AddGenerator();
    BotController& bot = AddBot({10, -20, 0});
    Frames(1);
    // AddBot renames the object after instantiating it, and the label carries the new name, here
    // Bot-1_Nickname.
    GameObject* label = runtime->Find(bot.gameObject().name + "_Nickname");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->transform().parent(), generator.nicknameParent);
    const auto* controller = label->GetComponent<NicknameController>();
    EXPECT_EQ(controller->targetToFollow, bot.objectHandle());
    EXPECT_FALSE(bot.nickname.empty());
    EXPECT_EQ(controller->nameToDisplay, bot.nickname);
    EXPECT_EQ(label->GetComponent<engine::TextRenderer>()->text, bot.nickname);
    Frames(30);
    const engine::Vec3 head = bot.transform().position();
    // The label must be placed after the head has moved within the same frame; placed earlier, it
    // would trail the head by one frame's travel.
    EXPECT_EQ(label->transform().position(), (head + engine::Vec3{0, 2, 0}));
    // Copied before the death, because the bot must not be touched once its object is gone.
    const std::string labelName = bot.gameObject().name + "_Nickname";
    bot.Die();
    Frames(1);  // the bot goes at the end of this frame
    ASSERT_NE(runtime->Find(labelName), nullptr);
    Frames(1);
    EXPECT_EQ(runtime->Find(labelName), nullptr);
}

TEST_F(Nicknames, ThePlayersLabelShowsTheSavedNameExactlyAsTyped) {
    AddGenerator();
    // Written before the player exists, so the name is already stored when the label is made.
    Zendrik::ProfileStore::WriteText("PlayerName", "<b>Zed</b>");
    AddPlayer({0, 0, 0});
    Frames(1);
    GameObject* label = runtime->Find("Player_Nickname");
    ASSERT_NE(label, nullptr);
    const auto* text = label->GetComponent<engine::TextRenderer>();
    EXPECT_EQ(text->text, "<b>Zed</b>");
    // With rich text on, the tags would be taken as markup and would not show as typed.
    EXPECT_FALSE(text->richText);
}

}  // namespace
}  // namespace bot_tests
