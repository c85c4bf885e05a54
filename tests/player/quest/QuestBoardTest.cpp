// The repeat quest order and the point box rule: the order is total, a box opens only past its threshold and
// only the next box to claim opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "player/quest/QuestBoard.h"

namespace {

using B = QUEST_BOX_STATE;

// One board situation: the points collected, how many boxes were claimed, the state expected for
// each box in order, and the filled share of the bar.
struct BoxCase {
    int total;
    int rewardCount;
    std::vector<B> boxes;
    float bar;
};

// The comparison is strict: 20 points leave the 20-point box off, and 40 points open it but not
// the 40-point box. With 70 points three thresholds are passed, yet only the first unclaimed box
// is on.
TEST(QuestBoxes, TheNextBoxOpensOnlyOnceThePointsAreAboveItsThreshold) {
    const std::vector<int> points{20, 40, 60, 100};
    const std::vector<BoxCase> cases{
        {0, 0, {B::OFF, B::OFF, B::OFF, B::OFF}, 0.f},
        {20, 0, {B::OFF, B::OFF, B::OFF, B::OFF}, 0.2f},
        {40, 0, {B::ON, B::OFF, B::OFF, B::OFF}, 0.4f},
        {70, 0, {B::ON, B::OFF, B::OFF, B::OFF}, 0.7f},
        {70, 1, {B::RECEIVED, B::ON, B::OFF, B::OFF}, 0.7f},
        {120, 4, {B::RECEIVED, B::RECEIVED, B::RECEIVED, B::RECEIVED}, 1.f},
    };
    for (const BoxCase& c : cases) {
        std::vector<B> shown;
        // Boxes are numbered from 1, so index i is box i + 1. A box counts as received when its
        // number is not above the claimed count.
        for (size_t i = 0; i < points.size(); ++i)
            shown.push_back(QuestBoard::BoxState(c.total, points[i], static_cast<int>(i) + 1, c.rewardCount));
        EXPECT_EQ(shown, c.boxes) << c.total << " points, " << c.rewardCount << " claimed";
        // The bar's full scale is 100 and its ratio is capped: 70 points give 0.7, 120 points give
        // 1.
        EXPECT_FLOAT_EQ(QuestBoard::Ratio(c.total, 100), c.bar);
    }
}

// A scale of zero or less must give 0 instead of a division by zero or a negative bar.
TEST(QuestBoxes, AFullScaleOfZeroShowsAnEmptyBar) {
    EXPECT_EQ(QuestBoard::Ratio(0, 0), 0.f);
    EXPECT_EQ(QuestBoard::Ratio(30, 0), 0.f);
    EXPECT_EQ(QuestBoard::Ratio(30, -5), 0.f);
}

// The fields are idx, progress, reached and claimed. Quests 3 and 6 are reached and unclaimed, so
// they lead by idx. Quests 2 and 5 tie at 5 and fall back to idx, ahead of quest 1 with 3. The
// claimed 4 and 7 end the list.
TEST(RepeatQuestOrder, ReachedFirstByIdxThenMoreProgressThenClaimedLast) {
    std::vector<RepeatQuestEntry> quests{
        {1, 3, false, false}, {2, 5, false, false}, {3, 9, true, false}, {4, 2, true, true}, {5, 5, false, false},
        {6, 1, true, false},  {7, 0, true, true}};
    std::sort(quests.begin(), quests.end(), QuestBoard::RepeatQuestOrder);
    std::vector<int> order;
    for (const auto& q : quests) order.push_back(q.Idx);
    EXPECT_EQ(order, (std::vector<int>{3, 6, 2, 5, 1, 4, 7}));
}

TEST(RepeatQuestOrder, IsAStrictTotalOrderOnRandomQuests) {
    // The fixed seed makes the 200 quests the same on each run. Just six progress values are
    // drawn, so ties are frequent and the idx rule gets used.
    std::mt19937 random(45);
    std::vector<RepeatQuestEntry> quests;
    for (int i = 1; i <= 200; ++i)
        quests.push_back({i, static_cast<int>(random() % 6), random() % 2 == 0, random() % 3 == 0});
    for (const auto& a : quests) {
        // std::sort needs a comparison that is false for an element against itself; otherwise its
        // behaviour is undefined.
        EXPECT_FALSE(QuestBoard::RepeatQuestOrder(a, a));
        for (const auto& b : quests) {
            if (a.Idx == b.Idx) continue;
            // Exactly one direction must be true for two different quests, so no pair is left
            // without an order.
            EXPECT_NE(QuestBoard::RepeatQuestOrder(a, b), QuestBoard::RepeatQuestOrder(b, a));
        }
    }
}

} // namespace
