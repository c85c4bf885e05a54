// The market's rules: category masks, the category strips, row grouping and the seller's price and count.
#include "player/market/MarketRules.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

// Bit n stands for the category of value n. This mask reaches bit 32, so it needs a 64-bit type,
// and it shares no bit with the costume mask. A new category value needs its bit set in one of the
// two, or KindOf takes it for an item.
constexpr uint64_t kEquipmentMask = 0x10ffe007eULL;
constexpr uint64_t kCostumeMask = 0x1ff80ULL;

bool InMask(MARKET_CATEGORY category, uint64_t mask) {
    const auto value = static_cast<int32_t>(category);
    // The range is tested before the shift, because shifting a 64-bit value by a negative count or
    // by 64 or more is undefined.
    return value >= 0 && value < 64 && ((mask >> value) & 1ULL) != 0;
}

using C = MARKET_CATEGORY;
constexpr std::array kWeapon{C::SWORD, C::TWOHAND_SWORD, C::SHIELD, C::BOW, C::CROSSBOW, C::QUIVER, C::STAFF, C::WAND, C::ORB};
constexpr std::array kArmour{C::HEAD_FIGHTER, C::HEAD_HUNTER, C::HEAD_MAGE, C::CHEST_FIGHTER, C::CHEST_HUNTER, C::CHEST_MAGE};
constexpr std::array kAccessory{C::RING, C::EARRING, C::NECKLACE};
constexpr std::array kCostume{C::LOOK_HEAD, C::LOOK_CHEST, C::LOOK_CAPE, C::LOOK_HAIR, C::LOOK_FACE, C::FACE_UP, C::FACE_DOWN};
constexpr std::array kItem{C::ITEM_CONSUME, C::ITEM_SCROLL, C::ITEM_MATERIAL};

} // namespace

// ITEM is the fallback for every value outside both masks, negative ones included, so it does not
// prove that the category is a real item category.
MarketRules::CATEGORY_KIND MarketRules::KindOf(MARKET_CATEGORY category) {
    if (InMask(category, kEquipmentMask)) return CATEGORY_KIND::EQUIPMENT;
    if (InMask(category, kCostumeMask)) return CATEGORY_KIND::COSTUME;
    return CATEGORY_KIND::ITEM;
}

REWARD_TYPE MarketRules::RewardTypeOf(MARKET_CATEGORY category) {
    switch (KindOf(category)) {
    case CATEGORY_KIND::EQUIPMENT: return REWARD_TYPE::EQUIPMENT;
    case CATEGORY_KIND::COSTUME: return REWARD_TYPE::COSTUME;
    case CATEGORY_KIND::ITEM: break;
    }
    // Because KindOf falls back to ITEM, the three item categories are named here and anything
    // else gives NONE.
    if (category == C::ITEM_CONSUME || category == C::ITEM_MATERIAL || category == C::ITEM_SCROLL) return REWARD_TYPE::ITEM;
    return REWARD_TYPE::NONE;
}

GOODS_TYPE MarketRules::GoodsTypeOf(REWARD_TYPE type) {
    switch (type) {
    case REWARD_TYPE::EQUIPMENT: return GOODS_TYPE::EQUIPMENT;
    case REWARD_TYPE::COSTUME: return GOODS_TYPE::COSTUME;
    case REWARD_TYPE::ITEM: return GOODS_TYPE::ITEM;
    default: return GOODS_TYPE::MAX;
    }
}

// The spans view constexpr arrays with static storage, so they stay valid after the call. An index
// outside 0 to 4 gives an empty span.
std::span<const MARKET_CATEGORY> MarketRules::SubCategories(int index) {
    switch (index) {
    case 0: return kWeapon;
    case 1: return kArmour;
    case 2: return kAccessory;
    case 3: return kCostume;
    case 4: return kItem;
    default: return {};
    }
}

// Only neighbours are compared, so equal ids must be adjacent to share a row: ids 7, 7, 9, 7 give
// the rows [7, 7], [9] and [7].
std::vector<std::vector<NetMarketCategoryInfo>> MarketRules::GroupRows(const std::vector<NetMarketCategoryInfo>& entries) {
    std::vector<std::vector<NetMarketCategoryInfo>> rows;
    std::vector<NetMarketCategoryInfo> pending;
    const NetMarketCategoryInfo* previous = nullptr;
    for (const NetMarketCategoryInfo& entry : entries) {
        // An entry after one of goods id 0 joins that entry's row.
        if (previous && previous->attrIdx != 0 && previous->attrIdx != entry.attrIdx && !pending.empty()) {
            rows.push_back(std::move(pending));
            // A moved-from vector has no specified contents, so it is cleared before the next row
            // is collected.
            pending.clear();
        }
        pending.push_back(entry);
        previous = &entry;
    }
    // The loop stores a row only when the next one begins, so the last is stored here. Empty input
    // gives no rows.
    if (!pending.empty()) rows.push_back(std::move(pending));
    return rows;
}

int64_t MarketRules::LowPrice(const std::vector<NetMarketCategoryInfo>& row) {
    int64_t low = 0;
    // 0 stands for no price yet. Without that case the minimum would stay at the starting 0; with
    // it, 300, 200 and 250 give 200. An empty row returns 0.
    for (const NetMarketCategoryInfo& entry : row) low = low == 0 ? entry.lowPrice : std::min(low, entry.lowPrice);
    return low;
}

std::optional<int64_t> MarketRules::ParsePrice(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12a" and "1,000" stop early and are rejected, as is a
    // number too large for 64 bits.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int64_t> MarketRules::NormalizeOnLeave(std::string_view text) {
    std::optional<int64_t> value = ParsePrice(text);
    if (!value) return std::nullopt;
    if (*value > MAX_PRICE) return MAX_PRICE;
    // Rounding goes up to the next step: if the step were 100, 250 would become 250 - 50 + 100 =
    // 300. A whole multiple stays as it is, and so does a negative value, whose remainder is never
    // above 0.
    if (const int64_t rest = *value % PRICE_STEP; rest > 0) return *value - rest + PRICE_STEP;
    return value;
}

std::optional<int32_t> MarketRules::RegisterPrice(std::string_view text) {
    std::optional<int64_t> value = NormalizeOnLeave(text);
    // Rounding 99,999,950 up passes the cap; the cap is itself a whole step.
    if (!value || *value <= 0) return std::nullopt;
    // The minimum is taken in 64 bits, before the value is narrowed to 32.
    return static_cast<int32_t>(std::min(*value, MAX_PRICE));
}

int32_t MarketRules::ClampCount(int32_t count, int32_t amount) {
    // The upper limit is applied first and the minimum of 1 last, so 5 of 3 gives 3, while a count
    // or amount of 0 gives 1.
    if (count > amount) count = amount;
    return count <= 0 ? 1 : count;
}

// One option id of 0 among the four is enough; the result is false only when all four are set.
bool MarketRules::IsEnchantable(const NetMarketData& listing) {
    return listing.option_idx_0 == 0 || listing.option_idx_1 == 0 || listing.option_idx_2 == 0 || listing.option_idx_3 == 0;
}
