/*
 * Declares the builder that fills a runtime with the skin shop screen.
 */
#pragma once
#include "content/scenes.hpp"

namespace content {

void BuildSkinsScene(engine::Runtime& runtime);

}  // namespace content
