#pragma once
// Templates (prefabs): named factories that build an object hierarchy with its scene-data values.
#include <functional>
#include <string>

namespace engine {

class GameObject;

struct Prefab {
    std::string name;
    /// Fills the freshly created root: components, children, values. Lifecycle steps run after it returns.
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
