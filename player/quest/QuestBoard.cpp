// QuestBoard: the repeat quest order and the point box rule.
#include "player/quest/QuestBoard.h"

#include <algorithm>
#include <tuple>

namespace QuestBoard {

bool RepeatQuestOrder(const RepeatQuestEntry& a, const RepeatQuestEntry& b) {
    // Claimed ones compare by idx too, so the order is total.
    const auto key = [](const RepeatQuestEntry& e) {
        const int band = e.IsClaimed ? 2 : e.IsReached ? 0 : 1;
        const int progress = band == 1 ? -e.Progress : 0;
        return std::make_tuple(band, progress, e.Idx);
    };
    return key(a) < key(b);
}

QUEST_BOX_STATE BoxState(int total, int point, int idx, int rewardCount) {
    if (total <= point) return QUEST_BOX_STATE::OFF;
    if (idx <= rewardCount) return QUEST_BOX_STATE::RECEIVED;
    return idx == rewardCount + 1 ? QUEST_BOX_STATE::ON : QUEST_BOX_STATE::OFF;
}

float Ratio(int total, int fullScale) {
    if (fullScale <= 0) return 0.f;
    return std::clamp(static_cast<float>(total) / static_cast<float>(fullScale), 0.f, 1.f);
}

} // namespace QuestBoard
