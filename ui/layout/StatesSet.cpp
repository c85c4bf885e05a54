// Names of the states sets.
#include "ui/layout/StatesSet.h"

// The switch has no default, so a value cast from an unlisted number drops to the last line and
// comes back as decimal text, such as "7" for 7.
std::string StatesSetName(StatesSet set) {
    switch (set) {
    case StatesSet::PortraitLandscape: return "PortraitLandscape";
    case StatesSet::PhoneTablet: return "PhoneTablet";
    case StatesSet::PortraitLandscapePhoneTablet: return "PortraitLandscapePhoneTablet";
    }
    return std::to_string(static_cast<int32_t>(set));
}

// Compares the exact text, case included, with the three names; out is written only on a match.
bool ParseStatesSet(std::string_view text, StatesSet& out) {
    for (StatesSet set : {StatesSet::PortraitLandscape, StatesSet::PhoneTablet, StatesSet::PortraitLandscapePhoneTablet}) {
        if (StatesSetName(set) == text) {
            out = set;
            return true;
        }
    }
    return false;
}
