/*
 * Switches pages by playing a clip on each and choosing which one takes input, and swaps the tab
 * images to match. The chosen index is not remembered here, so the caller passes it on each call,
 * and pages and tabs must be in the same order.
 */
#include "menu/settings_tabs.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"

namespace Zendrik {

void MarkSelectedTab(const std::vector<engine::Ref<engine::ui::Button>>& tabs, const std::vector<engine::Sprite>& tabSprites,
                     int tab) {
    // Both looks are indexed below, so a shorter list would be read past its end.
    if (tabSprites.size() < 2) return;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        engine::ui::Button* button = tabs[i].Get();
        engine::ui::Image* image = button ? button->gameObject().GetComponent<engine::ui::Image>() : nullptr;
        if (image) image->sprite = tabSprites[static_cast<int>(i) == tab ? 0 : 1];
    }
}

void SelectSettingsPage(const std::vector<engine::ObjectHandle>& pages, const std::vector<engine::Ref<engine::ui::Button>>& tabs,
                        const std::vector<engine::Sprite>& tabSprites, int tab) {
    MarkSelectedTab(tabs, tabSprites, tab);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        engine::GameObject* page = pages[i].Get();
        if (!page) continue;
        // An index that matches no page, such as -1, plays PopOut on them all and leaves none
        // taking presses.
        const bool shown = static_cast<int>(i) == tab;
        if (auto* animator = page->GetComponent<engine::ui::Animator>()) animator->Play(shown ? "PopIn" : "PopOut");
        // The pages lie on top of each other: a faded one must not take the shown one's presses.
        if (auto* group = page->GetComponent<engine::ui::CanvasGroup>()) {
            group->blocksRaycasts = shown;
            group->interactable = shown;
        }
    }
}

}  // namespace Zendrik
