// MakeClockManagers: the game clock and the managers that watch it, made from a unit of their own, for benchmarks
// whose own unit holds the world's events (the clock's observer interface and the world events' share a name, so one
// unit cannot hold both).
#pragma once

namespace bench {

/// Makes `TimeManager` and `BattlePassManager` as the wiring does; one that is live is kept.
void MakeClockManagers();

} // namespace bench
