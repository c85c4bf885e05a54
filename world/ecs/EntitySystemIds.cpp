// The system table: each slot's trigger components.
#include "world/ecs/EntitySystemIds.h"

#include <array>

namespace {

using C = EntityComponentIds;

// Room for two ids is built into the row, so the whole table is a compile-time constant and needs
// no allocation.
struct Row {
    // Places past count hold C::MAX as filler, which must never reach a caller as a real id.
    std::array<C, 2> ids;
    size_t count;
};

constexpr Row None() { return {{C::MAX, C::MAX}, 0}; }
constexpr Row One(C a) { return {{a, C::MAX}, 1}; }
constexpr Row Two(C a, C b) { return {{a, b}, 2}; }

// Rows are matched by position alone: row i serves the slot whose enum value is i, and the names
// at the right are only comments. Inserting or moving a slot in EntitySystemIds needs the same
// change here. One row too many fails to compile, but one too few leaves a zeroed last row with
// count 0, which reads as a system without triggers.
constexpr std::array<Row, EntitySystemCount> kTriggers{{
    One(C::State),                       // StateMachine
    One(C::LifeTime),                    // LifeTime
    One(C::VisualCostume),               // VisualCostumeEquip
    One(C::Knockback),                   // Knockback
    Two(C::TerrainMove, C::Transform),   // TerrainMove
    One(C::TownMove),                    // TownMove
    One(C::ProjectileMove),              // ProjectileMove
    One(C::RushMove),                    // RushMove
    One(C::Grab),                        // Grab
    Two(C::Team, C::BattleTarget),       // BattleTargetSort
    Two(C::BattleTarget, C::BattleTargetSearch), // BattleTargetSearch
    One(C::BattleTarget),                // Attack
    One(C::Stance),                      // Stance
    One(C::SkillHandler),                // SkillCooldown
    One(C::SkillActive),                 // SkillActive
    One(C::SkillHandler),                // SkillToggle
    Two(C::AutoSkill, C::SkillHandler),  // AutoSkill
    One(C::Projectile),                  // ProjectileActive
    One(C::AreaEffect),                  // AreaEffectActive
    None(),                              // EffectActive
    One(C::SkillAnimation),              // SkillAnimation
    One(C::Buff),                        // Buff
    None(),                              // Damage
    One(C::Hit),                         // Hit
    One(C::EntityFollow),                // EntityFollow
    Two(C::Box2D, C::Transform),         // Box2dCollision
    One(C::Box2D),                       // Box2dDraw
    Two(C::Spine, C::Render),            // SpineAnimation
    Two(C::Transform, C::Render),        // Render
    One(C::BoneFollow),                  // BoneFollow
    One(C::CameraTarget),                // StageCamera
    One(C::Client),                      // StageBg
    One(C::Client),                      // StageTile
    One(C::Client),                      // StageMonster
    One(C::Player),                      // StageTimeLimit
    One(C::Player),                      // StageClear
    One(C::Player),                      // StageFail
    None(),                              // StageIdleReward
    None(),                              // Town
    One(C::TownDummy),                   // TownDummy
    One(C::Client),                      // Arena
    One(C::Client),                      // Raid
}};

} // namespace

// The span points into the static table, so it stays valid for the whole run and callers may keep
// it.
std::span<const EntityComponentIds> SystemTriggerComponents(EntitySystemIds id) {
    // Max (42) and negative values would index outside the table; they get the same empty answer
    // as a None row.
    if (!IsValidSystemId(id)) return {};
    const Row& row = kTriggers[static_cast<size_t>(id)];
    // Length is the row's count, not the array's size: slot 0 gives one id, State, and slot 4
    // gives two, TerrainMove and Transform.
    return {row.ids.data(), row.count};
}
