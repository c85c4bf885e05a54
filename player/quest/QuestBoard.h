// QuestBoard: what the quest pages show of the repeat quests: their order, and which point box opens.
#pragma once

#include <cstdint>
#include <vector>

/// One repeat quest as the page sorts it.
struct RepeatQuestEntry {
    int Idx = 0;
    int Progress = 0;
    bool IsReached = false;
    bool IsClaimed = false;
};

/// How a point box shows.
enum class QUEST_BOX_STATE : int32_t { OFF = 0, ON = 1, RECEIVED = 2 };

namespace QuestBoard {

/// Unclaimed before claimed; of the unclaimed, reached ones first by idx, then the rest by more progress, then
/// idx; claimed ones by idx. A total order, so equal entries cannot swap between two sorts.
bool RepeatQuestOrder(const RepeatQuestEntry& a, const RepeatQuestEntry& b);
/// Box `idx` with threshold `point`, for `total` claimed points and `rewardCount` boxes claimed: a box opens only
/// once the points are above its threshold, and only the next box to claim is open.
QUEST_BOX_STATE BoxState(int total, int point, int idx, int rewardCount);
/// total / fullScale within [0, 1]; 0 for a scale of 0 or below.
float Ratio(int total, int fullScale);

} // namespace QuestBoard
