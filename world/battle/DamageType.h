// DAMAGE_TYPE for the battle rules: the one definition the screens share.
#pragma once

#include "data/enums/DamageType.h"
