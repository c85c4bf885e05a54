// FightStock: what a fight of known fighters takes mid-fight, made before its first tick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/battle/VisualEffectContext.h"

class EcsContexts;

/// The fighters of a fight by actor row, the two sides apart: a fighter's hits land on the other side, its own
/// buffs on itself.
struct FightLineUp {
    std::vector<int32_t> sideA;
    std::vector<int32_t> sideB;
};

/// Sizes the world's pools for the line-up fighting at once, so a fight that stays within it makes no scene-object
/// copy and no pool block between its ticks: every visual-effect group its fighters' skills can have on show at
/// once (EffectsOnShow, VisualEffectContext::ReserveGroups) and a skill in flight on each fighter (an entity holds
/// at most one). The world's lists of entities (store, guid index, kind lists, groups, systems, factories, delayed
/// actions) are then sized for every entity the pools can hand out at once, and the effect sound channel for a
/// skill sound on every fighter and a sound on every effect at once. Past that the pools and lists grow as they
/// need. Called where a line-up is known (the spawners reading their stage, the arena and the raid); calling it
/// again for another line-up of the same world keeps the larger of each.
void ReserveFightStock(EcsContexts& contexts, const FightLineUp& lineUp);

/// Adds to `onShow` the visual-effect groups that one fighter of actor row `actorId` can have on show at once,
/// with `enemies` fighters against it and `allies` beside it: for each of its skills, the groups one use makes
/// (its own visual, each effect's hit or buff visual on as many targets as it can reach, the visuals of the area
/// effects and projectiles it spawns) times the uses that fit in a group's life (its cooldown apart). A row or skill
/// the tables lack adds nothing.
void AddFighterEffectsOnShow(VisualEffectContext& effects, int32_t actorId, size_t enemies, size_t allies,
                             std::vector<VisualEffectContext::GroupsOnShow>& onShow);

/// Every visual-effect group the line-up can have on show at once, one entry per group row.
std::vector<VisualEffectContext::GroupsOnShow> EffectsOnShow(VisualEffectContext& effects, const FightLineUp& lineUp);
