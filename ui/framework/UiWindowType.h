// UI_WINDOW_TYPE: the window types by which the tutorial runner matches the current window.
#pragma once

// One definition for the whole game: the tutorial table's window-type column is parsed into the same type.
#include "data/tables/TableEnums.h"
