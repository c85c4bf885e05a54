// MessageWindowType: how many buttons a message box shows.
#pragma once

#include <cstdint>

enum class MessageWindowType : int32_t { OneButton = 0, TwoButton = 1 };
