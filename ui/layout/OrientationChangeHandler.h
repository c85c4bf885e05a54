// OrientationChangeHandler: orientation, device class and the current state id of each states set.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "core/singleton/MonoSingleton.h"
#include "engine/services/DeviceClass.h"
#include "ui/layout/StatesSet.h"

/// One state id of a states set and the label authoring tools show for it.
struct StateIdLabel {
    std::string_view id;
    std::string_view label;
};

/// All of its behaviour is static and measures the screen anew on every call; the component itself only gives the
/// handler a place in the scene (Instance).
class OrientationChangeHandler : public MonoSingleton<OrientationChangeHandler> {
public:
    static constexpr std::string_view PortraitId = "Portrait";
    static constexpr std::string_view LandscapeId = "Landscape";
    static constexpr std::string_view PhoneId = "Phone";
    static constexpr std::string_view TabletId = "Tablet";
    static constexpr std::string_view PortraitPhoneId = "PortraitPhone";
    static constexpr std::string_view LandscapePhoneId = "LandscapePhone";
    static constexpr std::string_view PortraitTabletId = "PortraitTablet";
    static constexpr std::string_view LandscapeTabletId = "LandscapeTablet";

    /// The ids of each set in their fixed order (the order missing states are created in), with their labels.
    static constexpr std::array<StateIdLabel, 2> PortraitLandscapeSet{{{PortraitId, "Portrait"},
                                                                       {LandscapeId, "Landscape"}}};
    static constexpr std::array<StateIdLabel, 2> PhoneTabletSet{{{PhoneId, "Phone"}, {TabletId, "Tablet"}}};
    static constexpr std::array<StateIdLabel, 4> PortraitLandscapePhoneTabletSet{{{PortraitPhoneId, "P Phone"},
                                                                                  {LandscapePhoneId, "L Phone"},
                                                                                  {PortraitTabletId, "P Tablet"},
                                                                                  {LandscapeTabletId, "L Tablet"}}};

    /// Inches of screen diagonal from which the device is a tablet.
    static constexpr float DiagonalThreshold = engine::DeviceClass::TabletDiagonalInches;
    /// The stored preference holding the states set chosen last on any switcher.
    static constexpr std::string_view LastChoiceKey = "LastChoice";

    /// The screen's diagonal (pixels over dpi, an unknown dpi at the fallback density) is at least 6.5 inches.
    static bool IsTablet();
    static bool IsPhone() { return !IsTablet(); }
    /// Wider than high.
    static bool IsLandscape();
    /// Not wider than high: a square screen is portrait.
    static bool IsPortrait();

    /// The ids of `set` with their labels; throws SwitcherError for a value outside the three sets.
    static std::span<const StateIdLabel> GetStatesSetIdWithNames(StatesSet set);
    /// The id of `set` that fits the screen now; throws SwitcherError for a value outside the three sets.
    static std::string_view GetCurrentStateId(StatesSet set);

    /// The stored "LastChoice" (a StatesSet value), 0 when absent.
    static int LastChoice();
    /// Stores "LastChoice" and writes the preferences file at once.
    static void SetLastChoice(int value);

protected:
    bool WantsFrameCalls() const override { return false; }
};
