// DAMAGE_TYPE for the battle rules: the one enumeration of data/enums, which the screens read as well, so a
// screen that sees both the world's events and the UI routines compiles.
#pragma once

#include "data/enums/DamageType.h"
