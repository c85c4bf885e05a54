/*
 * Hands both manager types to the tests' shared maker in one call, TimeManager first.
 */
#include "bench/support/ClockManagers.h"

#include "core/time/TimeManager.h"
#include "player/battlepass/BattlePassManager.h"
#include "tests/support/Managers.h"

namespace bench {

void MakeClockManagers() { test_support::MakeManagers<TimeManager, BattlePassManager>(); }

} // namespace bench
