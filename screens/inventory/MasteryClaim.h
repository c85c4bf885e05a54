// MasteryClaim: the question and the grant of a mastery step, shared by the equipment and skill popups.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "data/enums/MasteryLevel.h"
#include "data/values/Reward.h"
#include "player/store/PlayerTypes.h"

namespace MasteryClaim {

/// Asks whether to claim step `step`. On yes, `grant` marks the step claimed and returns its rewards (nothing when
/// the popup that asked has moved on); they are added under `event` and shown in the reward popup, then `refresh` runs.
void Confirm(MASTERY_LEVEL step, REWARD_EVENT_TYPE event, std::function<std::optional<std::vector<Reward>>()> grant,
             std::function<void()> refresh);

} // namespace MasteryClaim
