// UNITE_CATEGORY_TYPE: the tabs of the united inventory list (equipment, costumes and items together).
#pragma once

#include <cstdint>

/// A tab of the united inventory; ALL comes last here, unlike the other inventory categories.
enum class UNITE_CATEGORY_TYPE : int32_t { EQUIPMENT = 0, COSTUME = 1, ITEM = 2, ALL = 3 };
