#pragma once
// Moves a snake's segments along its chain after every frame's updates, from the holder they hang under.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace Zendrik {

class BodypartController;
class Snake;

/// On a snake's segment holder. Every segment follows the part ahead of it after every frame's
/// updates; here they do so in one pass, head to tail, instead of as thousands of after-frame
/// steps of their own. The part ahead is then mostly the segment placed just before, known
/// without a lookup, and the snake and the frame time are read once for the whole chain.
class BodyChain : public engine::Component {
public:
    engine::Ref<Snake> snake;

    /// A segment of the chain joins when it starts, the frame it would first have followed on its own.
    void Join(BodypartController& part) { links_.emplace_back(&part); }
    void LateUpdate() override;

private:
    std::vector<engine::Ref<BodypartController>> links_;  // in the order they joined, gone ones dropped
};

}  // namespace Zendrik
