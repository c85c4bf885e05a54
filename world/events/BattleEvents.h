// The battle's game events: skill use, effects, toggles, damage, deaths and the unused actor HUD events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/enums/DamageType.h"
#include "data/tables/TableEnums.h"
#include "world/ecs/GameEvent.h"

struct SkillNode;

/// A use of a skill (button, basic attack, automatic choice, a monster's passive); every raiser sets all five
/// fields. `TargetGuids` points at the raiser's own list and is read during the notification only; null when
/// the skill finds its own targets.
#define SKILL_ACTIVE_EVENT_FIELDS(X)                                                                      \
    X(uint32_t, EntityGuid) X(const std::vector<uint32_t>*, TargetGuids) X(int32_t, SkillId) X(int32_t, Level) \
    X(bool, IsPassive)
GAME_EVENT_CLASS(SkillActiveEvent, SKILL_ACTIVE_EVENT_FIELDS)

/// One effect from a caster on a target (0xFFFFFFFF for none); `EffectNode` is the script node read during
/// the notification.
#define EFFECT_ACTIVE_EVENT_FIELDS(X)                                                                     \
    X(uint32_t, EntityGuid) X(uint32_t, TargetGuid) X(const SkillNode*, EffectNode) X(int32_t, Level)   \
    X(bool, IsPassive) X(uint32_t, SkillGuid)
GAME_EVENT_CLASS(EffectActiveEvent, EFFECT_ACTIVE_EVENT_FIELDS)

/// Starts (Enable) or stops a toggle skill of an actor.
#define SKILL_TOGGLE_EVENT_FIELDS(X) X(uint32_t, EntityGuid) X(int32_t, SkillId) X(uint32_t, SkillGuid) X(bool, Enable)
GAME_EVENT_CLASS(SkillToggleEvent, SKILL_TOGGLE_EVENT_FIELDS)

/// Damage dealt by `AttackedTarget` to `DamagedTarget`, applied before the raise returns.
#define ACTOR_DAMAGE_EVENT_FIELDS(X) \
    X(uint32_t, DamagedTarget) X(uint32_t, AttackedTarget) X(int32_t, DamageValue) X(DAMAGE_TYPE, DamageType)
GAME_EVENT_CLASS(ActorDamageEvent, ACTOR_DAMAGE_EVENT_FIELDS)

/// An actor entered its death state.
#define ACTOR_DEATH_EVENT_FIELDS(X) X(uint32_t, Guid)
GAME_EVENT_CLASS(ActorDeathEvent, ACTOR_DEATH_EVENT_FIELDS)

/// A name plate for an actor; nothing raises or observes it (the HUD uses UiAddHudEvent).
#define ADD_HUD_EVENT_FIELDS(X) X(uint32_t, Guid) X(std::string, Name) X(ACTOR_TYPE, ActorType) X(int32_t, Height)
GAME_EVENT_CLASS(AddHudEvent, ADD_HUD_EVENT_FIELDS)

/// Removes a name plate; nothing raises or observes it.
#define REMOVE_HUD_EVENT_FIELDS(X) X(uint32_t, Guid)
GAME_EVENT_CLASS(RemoveHudEvent, REMOVE_HUD_EVENT_FIELDS)

/// A battle is decided (won or lost); the world driver keeps it and hands it over once the tick, or the build, that
/// raised it is over.
#define BATTLE_RESULT_EVENT_FIELDS(X) X(bool, IsVictory)
GAME_EVENT_CLASS(BattleResultEvent, BATTLE_RESULT_EVENT_FIELDS)
