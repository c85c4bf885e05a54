// StatesSet: the three sets of screen states a layout switcher keeps a stored state for, and the failure they share.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

/// Which screen property picks a switcher's state: the orientation, the device class, or both.
enum class StatesSet : int32_t {
    PortraitLandscape = 0,
    PhoneTablet = 1,
    PortraitLandscapePhoneTablet = 2,
};

/// The set's name ("PortraitLandscape", ...), or its number for a value without a name.
std::string StatesSetName(StatesSet set);
/// Reads a set by its name; false for any other text.
bool ParseStatesSet(std::string_view text, StatesSet& out);

/// A switcher operation that names a state id no record carries, or a states set without ids. It ends the
/// switcher's processing for the frame; the frame's callback boundary logs it.
class SwitcherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
