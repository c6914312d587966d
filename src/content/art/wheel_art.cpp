#include "content/art/wheel_art.hpp"

namespace Zendrik::art {

std::vector<NamedImage> MakeWheelSprites() { return {}; }

}  // namespace Zendrik::art
