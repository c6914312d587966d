#pragma once
// Start-up report of whether the game runs on a mobile device, by the engine's flag and by the
// hosting page's answer (browser builds only), to the log and an on-screen diagnostic text.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/text_label.hpp"

namespace Zendrik {

class PlatformDetector : public engine::Component {
public:
    static inline PlatformDetector* instance = nullptr;
    /// On-screen diagnostics; the results are appended to what it already shows.
    engine::Ref<engine::ui::TextLabel> debugText;

    void Awake() override;
    void OnDestroy() override;

    /// The engine's flag for a mobile device.
    bool IsMobilePlatform() const;
    /// The hosting page's answer, as the browser host heard it at start-up; false on every target
    /// without a page (phone and desktop builds).
    bool IsMobilePlatformExternal() const;

private:
    void AppendDebugText(const std::string& line);
};

}  // namespace Zendrik
