/*
 * Declares the function that builds the menu scene in a runtime.
 */
#pragma once
#include "content/scenes.hpp"

namespace content {

void BuildMenuScene(engine::Runtime& runtime);

}  // namespace content
