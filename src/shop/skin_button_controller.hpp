#pragma once
// One food skin or pit (field background) choice of the skin shop: a free selection button whose
// highlight frame shows on the chosen button of its kind.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"

namespace Zendrik {

class SkinButtonController : public engine::Component {
public:
    enum class SkinTypes : std::int32_t { Food = 0, Pit = 1 };
    using SkinSelectionAction = engine::Event<>;
    /// Raised after a food or pit skin was chosen; every food and pit button refreshes on it.
    static inline SkinSelectionAction OnSkinSelection;

    // Scene fields.
    SkinTypes skinType = SkinTypes::Food;
    std::int32_t skinButtonID = 0;
    engine::ObjectHandle buttonSelectFrame;

    bool isSelected = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { selectionListener_.Reset(); }
    void Start() override { UpdateItemStatus(); }

    /// Bound to the button's click with the button itself: stores its choice and tells every
    /// button to refresh.
    void SelectButton(SkinButtonController& sbc);
    /// Shows the frame when this button holds the stored choice of its kind.
    void UpdateItemStatus();

    /// "SelectedFoodSkinID" or "SelectedPitSkinID".
    static std::string SelectionKey(SkinTypes type);

private:
    /// The stored choice of this button's kind, or 0 when no button of the kind offers it (an odd
    /// profile), which is the skin the match then shows.
    std::int32_t ChoiceInUse() const;
    engine::EventConnection<> selectionListener_;
};

std::string_view EnumName(SkinButtonController::SkinTypes type);

}  // namespace Zendrik
