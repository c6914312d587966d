/*
 * Steps the joined segments in list order and compacts the list in the same pass. Each live
 * segment is remembered as the likely target of the next, and a segment with a different target
 * has it looked up through its handle.
 */
#include "match/body_chain.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "match/bodypart_controller.hpp"
#include "match/snake.hpp"

namespace Zendrik {

void BodyChain::LateUpdate() {
    const Snake* owner = snake.Get();
    const engine::ObjectHandle ownerObject = snake.Object();
    const float dt = engine::Time::deltaTime();
    engine::ObjectHandle aheadHandle;
    engine::GameObject* ahead = nullptr;
    std::size_t kept = 0;
    for (const engine::Ref<BodypartController>& link : links_) {
        BodypartController* part = link.Get();
        if (!part) continue;  // shed, or gone with the snake
        // kept never runs past the link being read, so no unread link is overwritten.
        links_[kept++] = link;
        if (part->isActiveAndEnabled()) {
            if (owner && part->owner == ownerObject) {
                engine::GameObject* target = part->target == aheadHandle ? ahead : part->target.Get();
                if (target) part->FollowTarget(*target, owner->bodypartsFollowDelay, dt);
            } else {
                part->SmoothFollow();  // handed to another snake, or its own has gone: as it would alone
            }
        }
        // Remembered even when this segment is inactive, since the next may still target it.
        aheadHandle = link.Object();
        ahead = &part->gameObject();
    }
    links_.resize(kept);
}

}  // namespace Zendrik
