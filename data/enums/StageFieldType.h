// STAGE_FIELD_TYPE: the kind of field a stage (and a monster card) belongs to.
#pragma once

#include <cstdint>

/// A stage's field kind. FORTEST is the forest, spelt as the tables and records spell it.
enum class STAGE_FIELD_TYPE : int32_t { PLAIN = 0, FORTEST = 1, DESERT = 2, BEACH = 3, MAX = 4 };
