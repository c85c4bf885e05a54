// MarketRules: what the player market's screens decide without a window: the kind of a category, the category
// strip of each main button, the grouping of a category reply into rows, the unit price a seller typed and the
// count a seller may offer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "data/enums/BagType.h"
#include "data/enums/MarketCategory.h"
#include "data/enums/RewardType.h"
#include "records/NetMailMarketData.h"

namespace MarketRules {

/// The highest unit price a listing may ask.
inline constexpr int64_t MAX_PRICE = 100'000'000;
/// Unit prices are whole multiples of this.
inline constexpr int64_t PRICE_STEP = 100;

enum class CATEGORY_KIND : int32_t { EQUIPMENT = 0, COSTUME = 1, ITEM = 2 };

/// Equipment (HEAD_FIGHTER..CHEST_MAGE, RING..ORB, QUIVER), costume (LOOK_MAIN_HAND..FACE_DOWN), else item.
CATEGORY_KIND KindOf(MARKET_CATEGORY category);
/// The reward type of a category's goods: EQUIPMENT, COSTUME, ITEM for the three item categories, else NONE.
REWARD_TYPE RewardTypeOf(MARKET_CATEGORY category);
/// The goods type of a reward type: EQUIPMENT, COSTUME, ITEM, else MAX.
GOODS_TYPE GoodsTypeOf(REWARD_TYPE type);
/// The sub-categories of main button `index` (weapon, armour, accessory, costume, item) in button order; empty
/// for any other index.
std::span<const MARKET_CATEGORY> SubCategories(int index);

/// Rows of a category reply in reply order: an entry starts a new row when the entry before it has a non-zero
/// goods id that differs from its own.
std::vector<std::vector<NetMarketCategoryInfo>> GroupRows(const std::vector<NetMarketCategoryInfo>& entries);
/// The lowest non-zero price of a row's entries (0 when every price is 0), as the row shows it.
int64_t LowPrice(const std::vector<NetMarketCategoryInfo>& row);

/// The price field's text as a 64-bit decimal number (blanks around it and one sign allowed); none otherwise.
std::optional<int64_t> ParsePrice(std::string_view text);
/// What the price field shows after it loses focus: a parsed value clamped to MAX_PRICE, or a positive value
/// raised to the next multiple of PRICE_STEP; zero and negative values stay as typed; none for a text that
/// does not parse.
std::optional<int64_t> NormalizeOnLeave(std::string_view text);
/// The unit price a registration sends, whatever focus the field still has: parsed, clamped, rounded up;
/// none when the text does not parse or the price is not above 0.
std::optional<int32_t> RegisterPrice(std::string_view text);
/// The count kept within 1..amount (1 when the entry holds nothing).
int32_t ClampCount(int32_t count, int32_t amount);

/// True when at least one of the listing's four enchant options is empty.
bool IsEnchantable(const NetMarketData& listing);

} // namespace MarketRules
