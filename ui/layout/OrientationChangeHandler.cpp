// Orientation, device class and state ids, measured from the screen on every call.
#include "ui/layout/OrientationChangeHandler.h"

#include "engine/storage/Preferences.h"
#include "engine/ui/ScreenSize.h"

namespace {

// Being noreturn, this lets the callers end after their switch without a return value.
[[noreturn]] void NoSuchSet(StatesSet set) {
    throw SwitcherError("No implementation for such set of states! Set name: " + StatesSetName(set));
}

} // namespace

bool OrientationChangeHandler::IsTablet() {
    return engine::DeviceClass::IsTablet(engine::ScreenSize::Width(), engine::ScreenSize::Height(),
                                         engine::ScreenSize::Dpi());
}

bool OrientationChangeHandler::IsLandscape() { return engine::ScreenSize::Width() > engine::ScreenSize::Height(); }

bool OrientationChangeHandler::IsPortrait() { return engine::ScreenSize::Height() >= engine::ScreenSize::Width(); }

std::span<const StateIdLabel> OrientationChangeHandler::GetStatesSetIdWithNames(StatesSet set) {
    // Without a default label, a compiler can warn about an enumerator that has no case. An
    // integer cast to StatesSet that matches none of them leaves the switch and throws below.
    switch (set) {
    // The span refers to a static array, so it stays valid after the call.
    case StatesSet::PortraitLandscape: return PortraitLandscapeSet;
    case StatesSet::PhoneTablet: return PhoneTabletSet;
    case StatesSet::PortraitLandscapePhoneTablet: return PortraitLandscapePhoneTabletSet;
    }
    NoSuchSet(set);
}

// The returned view refers to a constant id and needs no copy. For the combined set, a tablet
// screen of 1200 x 800 gives "LandscapeTablet" and a phone screen of 800 x 1200 gives
// "PortraitPhone".
std::string_view OrientationChangeHandler::GetCurrentStateId(StatesSet set) {
    switch (set) {
    case StatesSet::PortraitLandscape: return IsLandscape() ? LandscapeId : PortraitId;
    case StatesSet::PhoneTablet: return IsTablet() ? TabletId : PhoneId;
    case StatesSet::PortraitLandscapePhoneTablet:
        if (IsTablet()) return IsLandscape() ? LandscapeTabletId : PortraitTabletId;
        return IsLandscape() ? LandscapePhoneId : PortraitPhoneId;
    }
    NoSuchSet(set);
}

// The number is not checked against the enum; cast to StatesSet, an out-of-range value makes the
// two set functions throw.
int OrientationChangeHandler::LastChoice() { return engine::Preferences::GetInt(LastChoiceKey, 0); }

void OrientationChangeHandler::SetLastChoice(int value) {
    engine::Preferences::SetInt(LastChoiceKey, value);
    engine::Preferences::Save();
}
