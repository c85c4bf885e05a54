// FightStock: what a fight of a known number of fighters takes mid-fight, made before its first tick.
#pragma once

#include <cstddef>

class EcsContexts;

/// Sizes the world's pools for `fighters` actors fighting at once (the client among them), so a fight that stays
/// within that makes no scene-object copy and no pool block between its ticks: a hit effect on show on every
/// fighter (VisualEffectContext::ReserveHitEffects) and a skill in flight on each (an entity holds at most one).
/// The world's lists of entities (store, guid index, kind lists, groups, systems, factories, delayed actions) are
/// then sized for every entity the pools can hand out at once, and the effect sound channel for a skill sound and a
/// hit sound on every fighter at once. Past that the pools and lists grow as they need.
/// Called by the spawners when they read their stage.
void ReserveFightStock(EcsContexts& contexts, size_t fighters);
