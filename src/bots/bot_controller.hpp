#pragma once
// A computer-driven snake.
#include "match/snake.hpp"

namespace Zendrik {

class BotController : public Snake {
public:
    void Die() { Snake::Die(); }
};

}  // namespace Zendrik
