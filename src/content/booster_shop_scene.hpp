/*
 * Declares the function that builds the booster shop scene.
 */
#pragma once
#include "content/scenes.hpp"

namespace content {

void BuildBoosterShopScene(engine::Runtime& runtime);

}  // namespace content
