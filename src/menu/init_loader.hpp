#pragma once
// The guard of every scene but the start-up one: a run that begins elsewhere (a test, a scene
// opened on its own) is sent back through "Init", so the run's lasting objects always exist.
#include "engine/core/component.hpp"

namespace Zendrik {

class InitLoader : public engine::Component {
public:
    void Awake() override;
};

}  // namespace Zendrik
