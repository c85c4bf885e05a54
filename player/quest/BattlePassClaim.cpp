// BattlePassClaim: the step walks over the pass tables and the claims that raise the rewarded steps.
#include "player/quest/BattlePassClaim.h"

#include <utility>

#include "data/tables/QuestTables.h"
#include "data/tables/TableManager.h"
#include "player/battlepass/BattlePassManager.h"
#include "player/quest/QuestUtil.h"
#include "player/store/PlayerStore.h"

namespace BattlePassClaim {

// Looks up rows from step 1 until one is missing, so step s always sits at index s - 1;
// CommonLevel and ClaimStep index by that rule. The reward pointers lead into the table rows and
// must not outlive them.
std::vector<PassStep> Steps(int passId) {
    const TableManager& tables = TableManager::Instance();
    const BattlePassManager& passes = BattlePassManager::Instance();
    std::vector<PassStep> steps;
    switch (passes.GetBattlePassType(passId)) {
    case BATTLE_PASS_TYPE::COMMON: {
        // One point total serves all steps of a common pass, whereas an event step reads its own
        // progress.
        const int points = passes.GetCommonBattlePassPoint(passId);
        const auto* table = tables.CommonBattlePassRewardTableData();
        for (int s = 1;; ++s) {
            const auto* row = table->TryFindData(passId, s);
            if (!row) break;
            steps.push_back({s, row->target_point, points, &row->free_reward_list, &row->pay_reward_list});
        }
        break;
    }
    case BATTLE_PASS_TYPE::EVENT: {
        const auto* table = tables.EventBattlePassStepTableData();
        for (int s = 1;; ++s) {
            const auto* row = table->TryFindData(passId, s);
            if (!row) break;
            steps.push_back({s, row->target_value, passes.GetEventBattlePassProgress(passId, s), &row->free_reward_list,
                             &row->pay_reward_list, row->quest_type, row->param_1, row->param_2});
        }
        break;
    }
    case BATTLE_PASS_TYPE::MAX: break;
    }
    return steps;
}

PassLevel CommonLevel(int passId) {
    const std::vector<PassStep> steps = Steps(passId);
    PassLevel level;
    const int points = BattlePassManager::Instance().GetCommonBattlePassPoint(passId);
    // There is no early exit: the last step whose goal is met sets the level.
    for (const PassStep& step : steps)
        if (points >= step.Target) level.Level = step.Step;
    // Also catches a pass without steps (0 >= 0), which counts as maxed, so the indexing below
    // always has a next step.
    if (level.Level >= static_cast<int>(steps.size())) {
        level.IsMax = true;
        level.Ratio = 1;
        return level;
    }
    // With goals 100 and 300 and 150 points, the level is 1, base 100 and next 300, giving Current
    // 50, Range 200 and Ratio 0.25.
    const int base = level.Level == 0 ? 0 : steps[static_cast<size_t>(level.Level - 1)].Target;
    const int next = steps[static_cast<size_t>(level.Level)].Target;
    level.Current = points - base;
    level.Range = next - base;
    // Two steps with one goal leave no span to fill: an empty bar rather than a division by zero.
    level.Ratio = level.Range > 0 ? static_cast<float>(level.Current) / static_cast<float>(level.Range) : 0.f;
    return level;
}

// For 5 steps with 3 claimed the order is 4, 5, 3, 1, 2. A claimed step beyond the count is left
// out, and all steps follow in ascending order.
std::vector<int> SingleTrackOrder(int stepCount, int claimed) {
    std::vector<int> order;
    if (claimed < 1) {
        for (int s = 1; s <= stepCount; ++s) order.push_back(s);
        return order;
    }
    for (int s = claimed + 1; s <= stepCount; ++s) order.push_back(s);
    if (claimed <= stepCount) order.push_back(claimed);
    for (int s = 1; s < claimed && s <= stepCount; ++s) order.push_back(s);
    return order;
}

std::pair<int, int> ClaimedSteps(int passId) {
    std::pair<int, int> claimed;
    BattlePassManager::Instance().GetBattlePassReward(passId, claimed);
    return claimed;
}

// All checks come before the first change, so a refused claim leaves the store and the record
// untouched.
std::optional<std::vector<Reward>> ClaimStep(int passId, int step, bool isPaid) {
    PlayerStore& store = PlayerStore::Current();
    if (isPaid && !store.FindBattlePassStepPaid(passId)) return std::nullopt;
    const std::vector<PassStep> steps = Steps(passId);
    auto [freeStep, paidStep] = ClaimedSteps(passId);
    // Tracks advance one step at a time: after step 2 only step 3 is accepted, which also refuses
    // a second claim of the same step.
    if (step != (isPaid ? paidStep : freeStep) + 1) return std::nullopt;
    if (step < 1 || step > static_cast<int>(steps.size())) return std::nullopt;
    const PassStep& row = steps[static_cast<size_t>(step - 1)];
    if (!row.IsReached()) return std::nullopt;
    // Copied, because the list itself belongs to the table.
    std::vector<Reward> rewards = isPaid ? *row.PaidRewards : *row.FreeRewards;
    (isPaid ? paidStep : freeStep) = step;
    store.AddRewards(REWARD_EVENT_TYPE::QUEST_CLEAR, rewards);
    // The record carries both tracks: the one just raised and the other as it was read.
    QuestUtil::UpdateBattlePass(passId, freeStep, paidStep);
    return rewards;
}

// Rewards of both tracks are gathered in one walk and added to the store once; the records follow
// step by step.
std::vector<Reward> ClaimAll(int passId) {
    PlayerStore& store = PlayerStore::Current();
    const bool paid = store.FindBattlePassStepPaid(passId);
    const auto [freeBefore, paidBefore] = ClaimedSteps(passId);
    int freeStep = freeBefore;
    int paidStep = paidBefore;
    std::vector<Reward> rewards;
    for (const PassStep& step : Steps(passId)) {
        // An event pass can have a later step reached while an earlier one is not; the walk stops
        // at the gap and leaves the later one unclaimed.
        if (!step.IsReached()) break;
        if (freeStep < step.Step) {
            rewards.insert(rewards.end(), step.FreeRewards->begin(), step.FreeRewards->end());
            freeStep = step.Step;
        }
        // The tracks are compared separately, since the paid one may lag: with free at 3 and paid
        // at 0, steps 1 to 3 still yield their paid rewards.
        if (paid && paidStep < step.Step) {
            rewards.insert(rewards.end(), step.PaidRewards->begin(), step.PaidRewards->end());
            paidStep = step.Step;
        }
    }
    // Neither track moved, so the store is not changed and no record is made.
    if (freeStep == freeBefore && paidStep == paidBefore) return rewards;
    store.AddRewards(REWARD_EVENT_TYPE::QUEST_CLEAR, rewards);
    // One record per step, as a single claim makes: the server pays each step it is told of, and a record that
    // named several steps at once would leave the free steps below the highest unpaid.
    for (int s = std::max(freeBefore, 0) + 1; s <= freeStep; ++s) QuestUtil::UpdateBattlePass(passId, s, 0);
    // The max turns a missing record's -1 into 0, so the first step named is 1. Going from (1, 0)
    // to (3, 3) sends (2, 0), (3, 0), then (0, 1), (0, 2), (0, 3). An unpaid pass leaves paidStep
    // unchanged and sends nothing here.
    for (int s = std::max(paidBefore, 0) + 1; s <= paidStep; ++s) QuestUtil::UpdateBattlePass(passId, 0, s);
    return rewards;
}

} // namespace BattlePassClaim
