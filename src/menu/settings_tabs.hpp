#pragma once
// The settings panel's two tabbed pages, switched the same way wherever the panel shows (the menu,
// a paused match): the chosen page pops in and takes presses, the others fade and let them by,
// and the chosen tab wears the selected look.
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"

namespace Zendrik {

/// Shows page `tab` of `pages` (each with "PopIn"/"PopOut" clips and a canvas group) and marks
/// its tab; `tabSprites` is {selected look, other look}, and with fewer than two the tabs keep
/// their look.
void SelectSettingsPage(const std::vector<engine::ObjectHandle>& pages, const std::vector<engine::Ref<engine::ui::Button>>& tabs,
                        const std::vector<engine::Sprite>& tabSprites, int tab);
/// Only the tabs' look.
void MarkSelectedTab(const std::vector<engine::Ref<engine::ui::Button>>& tabs, const std::vector<engine::Sprite>& tabSprites,
                     int tab);

}  // namespace Zendrik
