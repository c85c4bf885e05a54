// FightStock: what a fight of a known number of fighters takes mid-fight, made before its first tick.
#pragma once

#include <cstddef>

class EcsContexts;

/// Sizes the world's pools for `fighters` actors fighting at once (the client among them), so a fight that stays
/// within that makes no scene-object copy and no pool block between its ticks: a hit effect on show on every
/// fighter (VisualEffectContext::ReserveHitEffects) and a skill in flight on each (an entity holds at most one).
/// Past that the pools grow as they need. Called by the spawners when they read their stage.
void ReserveFightStock(EcsContexts& contexts, size_t fighters);
