// IdleReward: unit splitting over the cleared stages, reward sums and the destiny-table draws.
#include "player/idle/IdleReward.h"

#include <algorithm>
#include <array>

#include "core/time/TimeManager.h"
#include "core/util/DateUtil.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/IdleArenaTables.h"
#include "data/tables/TableManager.h"
#include "player/store/PlayerStore.h"

namespace {

// Turns the time since a player's last claim into reward lists. CreditsOf puts the clock, the last
// claim and the stage clears on one scale, whole units since registration, and SplitUnits shares
// the units out to the stages under a cap. The common reward multiplies a stage's amounts by its
// units, while the rare and select rewards make one destiny-table draw per unit. Nothing here
// stores a result or moves the claim date, so the same player record, clock and tables give the
// same rewards again.
enum class Unit { Minute, Hour, TenMinutes };

int ToUnit(Unit unit, int64_t seconds) {
    switch (unit) {
    case Unit::Minute: return static_cast<int>(seconds / 60);
    case Unit::Hour: return static_cast<int>(seconds / 3600);
    default: return static_cast<int>(seconds / 600);
    }
}

// Both ends are truncated from the registration time, not from the claim, so the rest of a unit
// carries over to the next claim. In ten-minute units a claim at minute 59 and a clock at minute
// 61 give 5 and 6, which is one unit.
int UnitsSince(Unit unit, DateTime regist, DateTime at) {
    switch (unit) {
    case Unit::Minute: return DateUtil::GetMinutesDiff(regist, at);
    case Unit::Hour: return DateUtil::GetHoursDiff(regist, at);
    default: return DateUtil::GetMinutesDiff(regist, at) / 10;
    }
}

struct Credits {
    std::vector<IdleReward::RewardCountInfo> infos;
    int last = 0;
    int now = 0;
};

std::optional<Credits> CreditsOf(Unit unit, int cap) {
    PlayerStore& store = PlayerStore::Current();
    if (!store.PlayerData || store.StageClearDatas.empty()) return std::nullopt;
    const NetPlayerData& player = *store.PlayerData;
    Credits c;
    c.now = UnitsSince(unit, player.reg_date, TimeManager::Instance().UTCNow());
    c.last = UnitsSince(unit, player.reg_date, player.last_idle_reward_date);
    std::vector<IdleReward::StageClearUnit> stages;
    // time_stamp is converted without subtracting reg_date, yet SplitUnits compares it with last
    // and now, so it has to be in seconds since registration. The order of StageClearDatas is
    // kept, and SplitUnits needs it to run from the oldest clear to the newest.
    for (const auto& clear : store.StageClearDatas) stages.push_back({clear->attr_idx, ToUnit(unit, clear->time_stamp)});
    c.infos = IdleReward::SplitUnits(stages, c.last, c.now, cap);
    return c;
}

template <class Row>
const std::vector<Reward>* ListOf(const Row& row, int k) {
    switch (k) {
    case 0: return &row.reward_1_list;
    case 1: return &row.reward_2_list;
    case 2: return &row.reward_3_list;
    case 3: return &row.reward_4_list;
    default: return nullptr;
    }
}

// One value v decides both the list and the entry in it. With ratios 5000, 3000, 1500 and 500, v =
// 7342 passes 5000 but not 8000, so k is 1; if that list has 3 entries, 7342 % 3 picks entry 1.
template <class RatioRow, class RewardRow>
void Draw(const RatioRow& ratios, const RewardRow* rewards, int count, int received, int p, std::vector<Reward>& out) {
    const auto& destiny = *TableManager::Instance().RatioDestinyTableData();
    const std::array<int, 4> weights{ratios.reward_1_ratio, ratios.reward_2_ratio, ratios.reward_3_ratio,
                                     ratios.reward_4_ratio};
    for (int j = 0; j < count; ++j) {
        const int v = destiny.FindData(IdleReward::DestinyKey(received, j, p)).value;
        const int k = IdleReward::GetIndexFromRatioArray(v, weights);
        // A missing or empty list adds nothing; the draw still counts for the next key.
        const std::vector<Reward>* list = rewards ? ListOf(*rewards, k) : nullptr;
        if (!list || list->empty()) continue;
        const int n = static_cast<int>(list->size());
        // The second remainder keeps the index within 0 to n - 1 for a negative v too: v = -1 with
        // n = 3 gives 2.
        out.push_back((*list)[static_cast<size_t>(((v % n) + n) % n)]);
    }
}

// Shifts the draw keys from player to player. The result stays within 0 to 9999 for a negative pid
// too, and is 0 without a player record.
int PlayerRemainder() {
    const NetPlayerData* player = PlayerStore::Current().PlayerData.get();
    return player ? static_cast<int>(((player->pid % 10000) + 10000) % 10000) : 0;
}

} // namespace

// A stage owns the stretch from its clear to the next stage's clear, and the last one runs to now.
// For clears at 0, 100 and 250, lastClaim 120, now 400 and cap 180, the first stretch ended before
// the claim and is skipped, the second gives 250 - 120 = 130, and the third has 150 but gets the
// 50 left under the cap.
std::vector<IdleReward::RewardCountInfo> IdleReward::SplitUnits(std::span<const StageClearUnit> stages, int lastClaim,
                                                                int now, int cap) {
    std::vector<RewardCountInfo> out;
    int total = 0;
    for (size_t i = 0; i < stages.size() && total < cap; ++i) {
        const int c = stages[i].ClearUnit;
        int units = 0;
        if (i + 1 < stages.size()) {
            const int d = stages[i + 1].ClearUnit;
            if (c < lastClaim) {
                if (d < lastClaim) continue;
                units = d - lastClaim;
            } else {
                units = d - c;
            }
        } else {
            units = now - std::max(c, lastClaim);
        }
        // Clear times out of order or in the future must not credit negative time.
        units = std::max(units, 0);
        const int credit = std::min(units, cap - total);
        out.push_back({stages[i].StageIndex, credit});
        total += credit;
    }
    return out;
}

std::optional<std::vector<Reward>> IdleReward::GetIdleCommonReward() {
    const std::optional<Credits> c = CreditsOf(Unit::Minute, CommonCap);
    if (!c) return std::nullopt;
    return GetIdleCommonRewardInfoListFromRewardCountInfo(c->infos);
}

std::optional<std::vector<Reward>> IdleReward::GetIdleRareRewardList() {
    const std::optional<Credits> c = CreditsOf(Unit::Hour, RareCap);
    if (!c || c->now - c->last <= 0) return std::nullopt;
    // The units up to the last claim stand for the draws already made, so the keys move on with
    // time and no draw counter has to be stored.
    return GetIdleRareRewardInfoListFromRewardCountInfo(c->infos, c->last);
}

std::optional<std::vector<Reward>> IdleReward::GetIdleSelectRewardList() {
    const std::optional<Credits> c = CreditsOf(Unit::TenMinutes, SelectCap);
    if (!c || c->now - c->last <= 0) return std::nullopt;
    return GetIdleSelectRewardInfoListFromRewardCountInfo(c->infos, c->last);
}

std::vector<Reward> IdleReward::GetIdleCommonRewardInfoListFromRewardCountInfo(std::span<const RewardCountInfo> infos) {
    const auto& table = *TableManager::Instance().IdleCommonRewardTableData();
    std::vector<Reward> out;
    for (const RewardCountInfo& info : infos) {
        for (const Reward& r : table.FindData(info.StageIndex).reward_list) {
            // Product and sum are formed in 64 bits and clamped before narrowing, so a large
            // amount stops at the int32 limit instead of wrapping.
            const int64_t add = int64_t(r.Amount) * info.Count;
            auto it = std::find_if(out.begin(), out.end(), [&](const Reward& o) {
                return o.RewardType == r.RewardType && o.Index == r.Index;
            });
            const int64_t sum = (it == out.end() ? 0 : int64_t(it->Amount)) + add;
            const int32_t amount = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
            if (it == out.end())
                out.push_back(Reward(r, amount));
            else
                *it = Reward(*it, amount);
        }
    }
    return out;
}

std::vector<Reward> IdleReward::GetIdleRareRewardInfoListFromRewardCountInfo(std::span<const RewardCountInfo> infos,
                                                                             int recievedRewardCount) {
    const TableManager& tables = TableManager::Instance();
    const NetPlayerData* player = PlayerStore::Current().PlayerData.get();
    const auto job = player ? static_cast<JOB_TYPE>(player->job) : JOB_TYPE::NONE;
    const int p = PlayerRemainder();
    std::vector<Reward> out;
    int received = recievedRewardCount;
    for (const RewardCountInfo& info : infos) {
        const auto& ratios = tables.IdleRareRewardRatioTableData()->FindData(info.StageIndex);
        Draw(ratios, tables.IdleRareRewardTableData()->TryFindData(info.StageIndex, job), info.Count, received, p, out);
        // Draw restarts j at 0 for each stage, so without this step the next stage would repeat
        // the same keys. Starting at 50 with counts 2 and 1, received + j runs 50, 51, 52.
        received += info.Count;
    }
    return out;
}

std::vector<Reward> IdleReward::GetIdleSelectRewardInfoListFromRewardCountInfo(std::span<const RewardCountInfo> infos,
                                                                               int recievedRewardCount) {
    const TableManager& tables = TableManager::Instance();
    const NetPlayerData* player = PlayerStore::Current().PlayerData.get();
    const int category = player ? player->idle_selected_category : 0;
    const int p = PlayerRemainder();
    std::vector<Reward> out;
    int received = recievedRewardCount;
    for (const RewardCountInfo& info : infos) {
        const auto& ratios = tables.IdleSelectRewardRatioTableData()->FindData(info.StageIndex);
        Draw(ratios, tables.IdleSelectRewardTableData()->TryFindData(info.StageIndex, category), info.Count, received, p,
             out);
        received += info.Count;
    }
    return out;
}

int IdleReward::GetIndexFromRatioArray(int ratio, std::span<const int> ratioArray) {
    int64_t sum = 0;
    for (size_t i = 0; i < ratioArray.size(); ++i) {
        // Without this skip a negative ratio would pick a leading position of weight 0, since a
        // sum of 0 already exceeds it.
        if (ratioArray[i] == 0) continue;
        sum += ratioArray[i];
        if (sum > ratio) return static_cast<int>(i);
    }
    return 0;
}
