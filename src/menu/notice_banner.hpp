#pragma once
// Shows the player the run's notices (engine::notice), such as a profile that is not being saved,
// over whatever screen is up: each in turn for a few seconds. It lives for
// the whole run, so a notice posted before the first scene is still seen.
#include <cstddef>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/text_label.hpp"

namespace Zendrik {

class NoticeBanner : public engine::Component {
public:
    /// Real seconds each notice stays up; a paused or slowed match does not hold it longer.
    float showSeconds = 8;
    engine::ObjectHandle strip;                 // the panel, shown only while a notice is up
    engine::Ref<engine::ui::TextLabel> message;

    void Awake() override;
    void Update() override;

private:
    std::size_t shown_ = 0;   // notices already shown (or being shown)
    float leftSeconds_ = 0;   // time the current one stays up
};

}  // namespace Zendrik
