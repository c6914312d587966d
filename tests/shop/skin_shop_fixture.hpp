/*
 * Opens the shop scene without a window, presses its widgets and reads back what they show.
 * `SetUp` installs an in-memory profile and a mixer that records voices. A test then writes the
 * profile values it needs, calls `Open` and uses the lookup, tap and look helpers, which all need
 * a loaded scene. `ItemLook` gathers the visible parts of an item into one value, so a whole state
 * can be compared at once. Profile, audio backend and screen size are shared by the process, so
 * `TearDown` puts them back.
 */
#pragma once
// The real "Skins" scene, headless, with an in-memory profile and a sound backend to inspect.
// Buttons are pressed through the click handlers the scene bound to them.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "content/assets.hpp"
#include "content/run_objects.hpp"
#include "content/scenes.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/null_mixer.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "profile/profile_store.hpp"
#include "shop/demo_snake.hpp"
#include "shop/shop_controller.hpp"
#include "shop/shop_item_controller.hpp"
#include "shop/skin_button_controller.hpp"

namespace shop_test {

using Zendrik::ProfileStore;
using Zendrik::ShopController;
using Zendrik::ShopItemController;
using Zendrik::SkinButtonController;
using SkinTypes = Zendrik::SkinButtonController::SkinTypes;

inline constexpr float kFrame = 1.0f / 60.0f;

/// What a skin item shows.
struct ItemLook {
    std::string caption;
    std::string price;
    bool coinShown = false;
    engine::Sprite button;
};

class SkinShopScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        ProfileStore::UseInMemoryOnly();
        auto mixer = std::make_unique<engine::NullMixer>();
        // The raw pointer has to be taken before the move, which leaves `mixer` empty. The audio
        // system owns the mixer from then on, so `mixer_` is good only until the backend is
        // replaced.
        mixer_ = mixer.get();
        engine::Audio::SetBackend(std::move(mixer));
    }
    void TearDown() override {
        // The scene goes first, while the audio backend it was built with is still installed.
        runtime_.reset();
        engine::Audio::SetBackend(nullptr);
        engine::Screen::SetSize(1280, 720);
        // Lets go of whatever a test stored, including a profile it opened from a file.
        ProfileStore::UseInMemoryOnly();
        engine::log::SetStderrEnabled(true);
    }

    /// A fresh run that went through start-up into the shop, past its first frames.
    void Open() {
        runtime_.reset();
        runtime_ = std::make_unique<engine::Runtime>();
        content::RegisterScenes(*runtime_, content::LaunchSettings{});
        // The objects that outlive a scene are set up before the shop loads, as in a real start.
        content::EnsureRunObjects(*runtime_);
        runtime_->LoadSceneNow("Skins");
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_->Frame(kFrame);
    }

    ShopController& Shop() const { return *runtime_->FindObjectOfType<ShopController>(); }
    // Looked up anew on each call, because a reload replaces the items. A reference kept across a
    // reload would dangle.
    ShopItemController& Item(std::int32_t id) const {
        for (ShopItemController* item : runtime_->FindObjectsOfType<ShopItemController>())
            if (item->itemID == id) return *item;
        // The exception fails the running test with the missing id in the message, where a null
        // result would crash it.
        throw std::runtime_error("no item " + std::to_string(id));
    }
    // Both kind and id are needed, since food and pit buttons each have an id 0.
    SkinButtonController& Choice(SkinTypes type, std::int32_t id) const {
        for (SkinButtonController* b : runtime_->FindObjectsOfType<SkinButtonController>())
            if (b->skinType == type && b->skinButtonID == id) return *b;
        throw std::runtime_error("no choice " + std::to_string(id));
    }
    static bool Framed(const SkinButtonController& b) { return b.buttonSelectFrame->activeSelf(); }
    /// The ids of the buttons of `type` that show their frame.
    std::vector<std::int32_t> FramedIds(SkinTypes type) const {
        std::vector<std::int32_t> ids;
        for (SkinButtonController* b : runtime_->FindObjectsOfType<SkinButtonController>())
            if (b->skinType == type && Framed(*b)) ids.push_back(b->skinButtonID);
        return ids;
    }

    // Raises the click event directly, with no pointer position or hit test involved, so the
    // result doesn't depend on the layout.
    static void Tap(ShopItemController& item) { item.itemButtonUI->onClick.Raise(); }
    static void Tap(SkinButtonController& choice) { choice.gameObject().GetComponent<engine::ui::Button>()->onClick.Raise(); }
    /// A click on the scene's widget of that name.
    void TapNamed(const char* name) const { runtime_->Find(name)->GetComponent<engine::ui::Button>()->onClick.Raise(); }

    static ItemLook Look(const ShopItemController& item) {
        return {item.itemButtonTextUI->text, item.itemPriceUI->text, item.buyBlockCoinIcon->activeSelf(),
                item.itemButtonUI->gameObject().GetComponent<engine::ui::Image>()->sprite};
    }
    // This look and the two after it are the expected states of an item. They differ in caption,
    // price text, coin icon and button sprite, so a partly updated item matches none of them.
    static ItemLook ForSale(std::int32_t price) {
        return {"Buy", std::to_string(price), true, content::SpriteNamed("shop/button_buy")};
    }
    static ItemLook Bought() {
        return {"Use", ShopItemController::kPurchasedText, false, content::SpriteNamed("shop/button_use")};
    }
    static ItemLook InUse() {
        return {"In Use", ShopItemController::kPurchasedText, false, content::SpriteNamed("shop/button_in_use")};
    }

    // Reads the label and not the number behind it, so a balance that changed without a redraw is
    // noticed.
    std::string Balance() const { return Shop().playerCoinsUI->text; }
    Zendrik::DemoSnake& Preview() const { return *Shop().demoSnake->GetComponent<Zendrik::DemoSnake>(); }
    engine::Sprite PreviewHead() const { return Preview().headShape->sprite; }

    /// Voices of sound effect `id` still sounding.
    std::size_t Sounding(int id) const {
        // Tests count voices straight after a tap with no frame between, so audio is brought up to
        // date here.
        engine::Audio::Update();
        std::size_t n = 0;
        // Each comparison adds 1 for a voice playing this clip and 0 for another.
        for (const auto& v : mixer_->Voices()) n += v.clip == content::Sounds().effects[static_cast<std::size_t>(id)];
        return n;
    }

    std::unique_ptr<engine::Runtime> runtime_;
    engine::NullMixer* mixer_ = nullptr;
};

// gtest finds this by argument type, so it has to stay in the namespace of `ItemLook`. Without it
// a failed comparison would print raw bytes.
inline void PrintTo(const ItemLook& l, std::ostream* os) {
    *os << "{" << l.caption << ", " << l.price << ", coin " << (l.coinShown ? "shown" : "hidden") << ", sprite "
        << l.button.id << "}";
}
inline bool operator==(const ItemLook& a, const ItemLook& b) {
    return a.caption == b.caption && a.price == b.price && a.coinShown == b.coinShown && a.button == b.button;
}

}  // namespace shop_test
