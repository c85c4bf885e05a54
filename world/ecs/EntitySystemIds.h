// EntitySystemIds: the fixed slot of every system of a world; a tick runs the slots in ascending order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "world/ecs/EntityComponentIds.h"

/// `Max` is the slot count, not a slot. A derived system (the town camera, the spawner variants) shares the
/// slot of its base.
enum class EntitySystemIds : int32_t {
    StateMachine = 0,
    LifeTime = 1,
    VisualCostumeEquip = 2,
    Knockback = 3,
    TerrainMove = 4,
    TownMove = 5,
    ProjectileMove = 6,
    RushMove = 7,
    Grab = 8,
    BattleTargetSort = 9,
    BattleTargetSearch = 10,
    Attack = 11,
    Stance = 12,
    SkillCooldown = 13,
    SkillActive = 14,
    SkillToggle = 15,
    AutoSkill = 16,
    ProjectileActive = 17,
    AreaEffectActive = 18,
    EffectActive = 19,
    SkillAnimation = 20,
    Buff = 21,
    Damage = 22,
    Hit = 23,
    EntityFollow = 24,
    Box2dCollision = 25,
    Box2dDraw = 26,
    SpineAnimation = 27,
    Render = 28,
    BoneFollow = 29,
    StageCamera = 30,
    StageBg = 31,
    StageTile = 32,
    StageMonster = 33,
    StageTimeLimit = 34,
    StageClear = 35,
    StageFail = 36,
    StageIdleReward = 37,
    Town = 38,
    TownDummy = 39,
    Arena = 40,
    Raid = 41,
    Max = 42,
};

inline constexpr size_t EntitySystemCount = static_cast<size_t>(EntitySystemIds::Max);

/// Whether `id` names a slot (0 .. 41).
constexpr bool IsValidSystemId(EntitySystemIds id) {
    return static_cast<int32_t>(id) >= 0 && static_cast<int32_t>(id) < static_cast<int32_t>(EntitySystemIds::Max);
}

/// The trigger components of the system in slot `id`, in declared order (the normative system table); empty
/// for the systems that work only through their once-per-tick step and the game events, and for `Max`.
std::span<const EntityComponentIds> SystemTriggerComponents(EntitySystemIds id);
