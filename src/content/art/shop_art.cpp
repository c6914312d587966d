#include "content/art/shop_art.hpp"

namespace Zendrik::art {

std::vector<NamedImage> MakeShopSprites() { return {}; }

}  // namespace Zendrik::art
