// MARKET_STATE: where a market listing stands.
#pragma once

#include <cstdint>

/// A listing's state as the server records it.
enum class MARKET_STATE : int32_t { NONE = 0, SALE = 1, SOLD = 2, EXPIRED = 3 };
