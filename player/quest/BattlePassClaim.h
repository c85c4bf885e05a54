// BattlePassClaim: a pass's steps as the pass screens list them, the common pass level, the order of the
// single-track rows and the claims of one step or of every reached step.
#pragma once

#include <optional>
#include <vector>

#include "data/enums/QuestType.h"
#include "data/values/Reward.h"

/// One step of a pass: its number (from 1), its goal and the player's value towards it (the pass's points for a
/// common pass, the step's own progress for an event pass), and its two reward lists (owned by the table).
struct PassStep {
    int Step = 0;
    int Target = 0;
    int Progress = 0;
    const std::vector<Reward>* FreeRewards = nullptr;
    const std::vector<Reward>* PaidRewards = nullptr;
    /// The task of an event step (NONE for a common pass) and its parameters.
    QUEST_TYPE QuestType = QUEST_TYPE::NONE;
    int Param1 = 0;
    int Param2 = 0;

    bool IsReached() const { return Progress >= Target; }
};

/// The level of a common pass: the highest step its points reach, and the progress towards the next one.
struct PassLevel {
    int Level = 0;
    /// Points past the reached step's goal, and the span to the next step's goal (0 at the last step).
    int Current = 0;
    int Range = 0;
    bool IsMax = false;
    /// Current / Range; 1 at the last step; 0 for an empty span (two steps with the same goal).
    float Ratio = 0;
};

/// Main thread only. The claims change the store and report themselves through QuestUtil::UpdateBattlePass.
namespace BattlePassClaim {

/// Steps 1 to the pass's step count, each from its table row; stops at the first missing step number. Empty for
/// a pass of no known kind.
std::vector<PassStep> Steps(int passId);
/// The level of a common pass from its points.
PassLevel CommonLevel(int passId);
/// The single-track order for last claimed step `claimed`: the steps above it ascending, then it, then those
/// below ascending (simply ascending when it is below 1).
std::vector<int> SingleTrackOrder(int stepCount, int claimed);
/// (free, paid) claimed steps of the pass as recorded; (-1, -1) without a record.
std::pair<int, int> ClaimedSteps(int passId);
/// Claims step `step` of one track when it is the track's next step and is reached (the paid track only while
/// the pass is paid): the rewards are added, the claim recorded, and the rewards returned. Nothing otherwise.
std::optional<std::vector<Reward>> ClaimStep(int passId, int step, bool isPaid);
/// Claims every reached step on both tracks (the paid one only while paid), walking the steps in order and
/// stopping at the first one not reached; one record per claimed step and track, the free track's first. The
/// rewards of every claim, empty when nothing was claimable.
std::vector<Reward> ClaimAll(int passId);

} // namespace BattlePassClaim
