// Null-returning finds, arena and idle reward rules, destiny positions, weighted picks and gacha rate texts.
#include "data/tables/TableUtil.h"

#include <algorithm>
#include <limits>

#include "core/util/CellText.h"
#include "data/tables/ActorTables.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/GachaShopTables.h"
#include "data/tables/IdleArenaTables.h"
#include "data/tables/ItemTables.h"
#include "data/tables/QuestTables.h"
#include "data/tables/SkillTables.h"
#include "data/tables/StageTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/UiTables.h"
#include "engine/base/Log.h"

namespace {
// Reads the tables held by the TableManager singleton and applies small game rules to them:
// null-returning row lookups, battle prices, idle rewards, weighted mix picks and rate texts. No
// result is cached here, so answers follow the rows the registry holds at the time of the call.
// For a mix draw, GetDestinyPosition yields a position, GetDestinyValue turns it into a value, and
// a Pick function walks the reward rows with that value. CheckWeightedPickTables tests beforehand
// that the ratios reach far enough for such values.
const TableManager& Tables() { return TableManager::Instance(); }

template <class Table, class... Keys>
auto Find(const Table* table, const Keys&... keys) {
    return table->TryFindData(keys...);
}

// Adds up the ratios of one grade's rows and takes the first row whose running sum passes the
// value. With ratios 3000 and 7000, value 2999 picks the first row, 3000 the second, and 10000
// finds none. The returned pointer refers into the table's own rows.
template <class Row>
const Row* PickWeighted(const std::vector<Row>& rows, int32_t grade, int32_t destinyValue) {
    int64_t sum = 0;
    for (const Row& row : rows) {
        if (row.grade != grade) continue;
        sum += row.ratio;
        if (destinyValue < sum) return &row;
    }
    return nullptr;
}

template <class Row>
int CheckWeighted(std::string_view table, const std::vector<Row>& rows, int64_t needed) {
    // Grades are kept in order of first appearance, so the messages follow the table. A grade
    // without rows gets no entry and is not counted.
    std::vector<std::pair<int32_t, int64_t>> sums;
    for (const Row& row : rows) {
        auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& s) { return s.first == row.grade; });
        if (it == sums.end()) sums.emplace_back(row.grade, row.ratio);
        else it->second += row.ratio;
    }
    int bad = 0;
    for (const auto& [grade, sum] : sums) {
        if (sum >= needed) continue;
        ++bad;
        engine::Log::Error("Table " + std::string(table) + ": ratios of grade " + std::to_string(grade) +
                           " add up to " + std::to_string(sum) + ", below the destiny range (" +
                           std::to_string(needed) + "); a pick can come out empty");
    }
    return bad;
}
} // namespace

const ItemTable::ItemData* TableUtil::FindItemTableData(int32_t id) { return Find(Tables().ItemTableData(), id); }
const ShopProductTable::ShopProductData* TableUtil::FindShopProductTableData(int32_t id) {
    return Find(Tables().ShopProductTableData(), id);
}
const SelectiveBoxTable::SelectiveBoxData* TableUtil::FindSelectableBoxTableData(int32_t id) {
    return Find(Tables().SelectiveBoxTableData(), id);
}
const CostumeTable::CostumeData* TableUtil::FindCostumeTableData(int32_t id) {
    return Find(Tables().CostumeTableData(), id);
}
const SkillTable::SkillData* TableUtil::FindSkillTableData(int32_t id) { return Find(Tables().SkillTableData(), id); }
const PlayerSkillTable::PlayerSkillData* TableUtil::FindPlayerSkillTableData(int32_t id, JOB_TYPE job) {
    return Find(Tables().PlayerSkillTableData(), job, id);
}
const EquipmentTable::EquipmentData* TableUtil::FindEquipmentTableData(int32_t id) {
    return Find(Tables().EquipmentTableData(), id);
}
const MainQuestTable::MainQuestData* TableUtil::FindMainQuestTableData(int32_t id, int32_t sequenceId) {
    return Find(Tables().MainQuestTableData(), id, sequenceId);
}
const CommonBattlePassTable::CommonBattlePassData* TableUtil::FindCommonBattlePassTableData(int32_t id) {
    return Find(Tables().CommonBattlePassTableData(), id);
}
const EventBattlePassTable::EventBattlePassData* TableUtil::FindEventBattlePassTableData(int32_t id) {
    return Find(Tables().EventBattlePassTableData(), id);
}
const GuildMarkTable::GuildMarkData* TableUtil::FindGuildMarkTableData(int32_t id) {
    return Find(Tables().GuildMarkTableData(), id);
}
const BlessOptionTable::BlessOptionData* TableUtil::FindBlessOptionTableData(int32_t id) {
    return Find(Tables().BlessOptionTableData(), id);
}
const ChatChannelTable::ChatChannelData* TableUtil::FindChatChannelData(const std::string& id) {
    return Find(Tables().ChatChannelTableData(), id);
}
const TicketCostTable::TicketCostData* TableUtil::FindTicketCostData(TICKET_TYPE type) {
    return Find(Tables().TicketCostTableData(), type);
}
const InfiniteTowerTable::InfiniteTowerData* TableUtil::FindInfinityTowerData(int32_t id) {
    return Find(Tables().InfiniteTowerTableData(), id);
}
const ArenaBattleCostTable::ArenaBattleCostData* TableUtil::FindArenaBattleCostTableData(int32_t id) {
    return Find(Tables().ArenaBattleCostTableData(), id);
}
const StatEnhanceCostTable::StatEnhanceCostData* TableUtil::FindStatEnhanceCostData(int32_t id) {
    return Find(Tables().StatEnhanceCostTableData(), id);
}

int32_t TableUtil::GetArenaBattleCostCount() {
    return static_cast<int32_t>(Tables().ArenaBattleCostTableData()->Infos.size());
}

// The key is the battle's number capped at the row count, which relies on the rows being keyed 1
// to n without gaps. With 5 rows, 2 battles today give key 3 and 9 give key 5; an empty table
// gives key 0, and FindData throws.
Cost TableUtil::GetArenaBattleCost(int32_t todayArenaBattleCount) {
    // Widened before adding, so the largest int32_t count does not overflow.
    const int64_t next = static_cast<int64_t>(todayArenaBattleCount) + 1;
    const int32_t key = static_cast<int32_t>(std::min<int64_t>(next, GetArenaBattleCostCount()));
    const auto& row = Tables().ArenaBattleCostTableData()->FindData(key);
    return row.cost_list.empty() ? Cost(REWARD_TYPE::NONE, 0, 0) : row.cost_list.front();
}

std::optional<std::vector<Reward>> TableUtil::GetIdleCommonReward(int32_t lastClearStageIndex) {
    if (lastClearStageIndex == 0) return std::nullopt;
    return Tables().IdleCommonRewardTableData()->FindData(lastClearStageIndex).reward_list;
}

// Stage 0 yields the empty reward, while a stage missing from the table lets the exception from
// GetIdleCommonReward through. The first reward of the wanted type decides alone; later ones of
// the same type are not added.
Reward TableUtil::FindResourceReward(std::pair<REWARD_TYPE, int32_t> resourceParam, int32_t lastClearStageIndex) {
    const std::optional<std::vector<Reward>> rewards = GetIdleCommonReward(lastClearStageIndex);
    if (!rewards) return Reward(REWARD_TYPE::NONE, 0, 0);
    for (const Reward& reward : *rewards) {
        if (reward.RewardType != resourceParam.first) continue;
        // Per-minute income x hours x 60 can pass 32 bits for large boxes: compute wide and saturate.
        const int64_t wide = static_cast<int64_t>(reward.Amount) * resourceParam.second * 60;
        // An amount of 10 per minute over 2 hours gives 1200; 20,000,000 over 2 hours would be
        // 2,400,000,000 and is capped at 2,147,483,647.
        const int64_t clamped = std::clamp<int64_t>(wide, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max());
        if (clamped != wide)
            engine::Log::Warning("Resource box reward " + std::to_string(wide) + " exceeds 32 bits; capped");
        return Reward(reward, static_cast<int32_t>(clamped));
    }
    return Reward(REWARD_TYPE::NONE, 0, 0);
}

std::optional<std::pair<REWARD_TYPE, int32_t>> TableUtil::ParseItemParam(std::string_view param) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = param.find(',', start);
        parts.push_back(param.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // A wrong number of parts is logged but does not end the parse: "GOLD,2,5" still yields GOLD
    // and 2, while "GOLD" fails at the hours check.
    if (parts.size() != 2) engine::Log::Error("parsing error");
    REWARD_TYPE type = REWARD_TYPE::NONE;
    int32_t hours = 0;
    if (!TryParseEnum(parts[0], type)) {
        engine::Log::Error("Item parameter '" + std::string(param) + "': '" + std::string(parts[0]) +
                           "' is no REWARD_TYPE");
        return std::nullopt;
    }
    // The size test must come first, since parts[1] does not exist when the text has no comma.
    if (parts.size() < 2 || !TryParseInt32(parts[1], hours)) {
        engine::Log::Error("Item parameter '" + std::string(param) + "': the number of hours is missing or not an integer");
        return std::nullopt;
    }
    return std::make_pair(type, hours);
}

// Player 12345 with 3 records and offset 0 gives 2345 + 3 + 0 + 1 = 2349, hence position 2350. A
// sum of 10000 wraps to 0 and gives position 1, so consecutive record counts step through the
// positions in a ring.
int32_t TableUtil::GetDestinyPosition(int64_t playerId, int64_t recordCount, int64_t offset) {
    // The % operator keeps the dividend's sign, so the extra addition brings negative inputs into
    // range: -1 mod 10000 becomes 9999.
    auto mod = [](int64_t a, int64_t m) { return ((a % m) + m) % m; };
    // Each term is reduced first, so no sum of large counters can overflow.
    const int64_t sum = mod(playerId, DESTINY_COUNT) + mod(recordCount, DESTINY_COUNT) + mod(offset, DESTINY_COUNT) + 1;
    return static_cast<int32_t>(mod(sum, DESTINY_COUNT) + 1);
}

std::optional<int32_t> TableUtil::GetDestinyValue(int32_t position) {
    if (const auto* row = Tables().RatioDestinyTableData()->TryFindData(position)) return row->value;
    return std::nullopt;
}

const EquipMixRewardTable::EquipMixRewardData* TableUtil::PickEquipMixReward(int32_t grade, int32_t destinyValue) {
    return PickWeighted(Tables().EquipMixRewardTableData()->Infos, grade, destinyValue);
}

const CostumeMixRewardTable::CostumeMixRewardData* TableUtil::PickCostumeMixReward(int32_t grade, int32_t destinyValue) {
    return PickWeighted(Tables().CostumeMixRewardTableData()->Infos, grade, destinyValue);
}

// Derives the sum a grade needs from the largest destiny value: a pick wants value < sum, so a top
// value of 9999 calls for 10000. An empty destiny table falls back to DESTINY_COUNT. It has to run
// once the tables are loaded, since it reads their rows.
int TableUtil::CheckWeightedPickTables() {
    int64_t needed = DESTINY_COUNT;
    const auto& destiny = Tables().RatioDestinyTableData()->Infos;
    if (!destiny.empty()) {
        needed = 0;
        for (const auto& row : destiny) needed = std::max<int64_t>(needed, static_cast<int64_t>(row.value) + 1);
    }
    return CheckWeighted("EquipMixReward", Tables().EquipMixRewardTableData()->Infos, needed) +
           CheckWeighted("CostumeMixReward", Tables().CostumeMixRewardTableData()->Infos, needed);
}

std::string TableUtil::FormatGachaRate(int64_t millionths) {
    const bool negative = millionths < 0;
    // Adding 1 before negating keeps the lowest int64_t from overflowing; for -5 it computes 4 + 1
    // = 5.
    const uint64_t v = negative ? static_cast<uint64_t>(-(millionths + 1)) + 1 : static_cast<uint64_t>(millionths);
    std::string frac = std::to_string(v % 10000);
    // Zero-padding holds the decimals in place: 50 leaves "50", which becomes "0050" and the text
    // "0.0050".
    frac.insert(0, 4 - frac.size(), '0');
    std::string text = negative ? "-" : "";
    text += std::to_string(v / 10000);
    text += '.';
    text += frac;
    return text;
}

std::vector<GachaRateLine> TableUtil::GetGachaRateLines(const GachaPercentTable::GachaPercentData& r) {
    const std::pair<int32_t, int32_t> byGrade[] = {{r.grade_1, r.pickup_grade_1}, {r.grade_2, r.pickup_grade_2},
                                                   {r.grade_3, r.pickup_grade_3}, {r.grade_4, r.pickup_grade_4},
                                                   {r.grade_5, r.pickup_grade_5}, {r.grade_6, r.pickup_grade_6}};
    std::vector<GachaRateLine> lines;
    for (int grade = 6; grade >= 1; --grade) {
        const auto [rate, pickup] = byGrade[grade - 1];
        // The base rate alone decides: a grade with rate 0 is left out even if it has a pick-up
        // rate.
        if (rate == 0) continue;
        GachaRateLine line;
        line.Grade = grade;
        // The shown rate includes the pick-up share: rate 10000 with pick-up 5000 reads 1.5000 %,
        // beside a pick-up text of 0.5000 %. Widening first keeps the sum from overflowing.
        line.RateText = "확률\n" + FormatGachaRate(static_cast<int64_t>(rate) + pickup) + " %";
        if (pickup != 0) line.PickupText = "픽업확률\n" + FormatGachaRate(pickup) + " %";
        lines.push_back(std::move(line));
    }
    return lines;
}
