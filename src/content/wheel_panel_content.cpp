#include "content/wheel_panel_content.hpp"

namespace content {

void BuildWheelPanel(engine::GameObject&, std::function<void()>) {}

}  // namespace content
