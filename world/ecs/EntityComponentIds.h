// EntityComponentIds: the fixed slot index of every component kind an entity can carry.
#pragma once

#include <cstddef>
#include <cstdint>

/// One slot per kind; `MAX` is the slot count, not a slot. Each kind has exactly one component class.
enum class EntityComponentIds : int32_t {
    Info = 0,
    Team = 1,
    Client = 2,
    Player = 3,
    AreaEffect = 4,
    Projectile = 5,
    Stat = 6,
    Ability = 7,
    Hp = 8,
    Mp = 9,
    LifeTime = 10,
    State = 11,
    Box2D = 12,
    Spine = 13,
    Knockback = 14,
    TerrainMove = 15,
    TownMove = 16,
    ProjectileMove = 17,
    RushMove = 18,
    Grab = 19,
    EntityFollow = 20,
    BoneFollow = 21,
    Transform = 22,
    Render = 23,
    Buff = 24,
    BattleTarget = 25,
    BattleTargetSearch = 26,
    Attack = 27,
    Stance = 28,
    SkillHandler = 29,
    SkillActive = 30,
    SkillAnimation = 31,
    AutoSkill = 32,
    EquipedItem = 33,
    VisualCostume = 34,
    CameraTarget = 35,
    TownDummy = 36,
    Hit = 37,
    MAX = 38,
};

inline constexpr size_t EntityComponentCount = static_cast<size_t>(EntityComponentIds::MAX);

/// Whether `id` names a slot (0 .. 37).
constexpr bool IsValidComponentId(EntityComponentIds id) {
    return static_cast<int32_t>(id) >= 0 && static_cast<int32_t>(id) < static_cast<int32_t>(EntityComponentIds::MAX);
}
