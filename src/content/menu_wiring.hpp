#pragma once
// Binding the menu's controls to its controller, as a scene editor would.
#include <utility>

#include "engine/core/handle.hpp"
#include "engine/ui/button.hpp"
#include "menu/menu_manager.hpp"

namespace content {

using MenuRef = engine::Ref<Zendrik::MenuManager>;

/// `button` calls `action(menu)` on a click, while the menu still exists.
template <class Action>
void Bind(engine::ui::Button& button, MenuRef menu, Action action) {
    button.onClick.Subscribe([menu, action = std::move(action)] {
        if (Zendrik::MenuManager* m = menu.Get()) action(*m);
    });
}

}  // namespace content
