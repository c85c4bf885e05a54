// The game events the world raises for the screens: HUDs, damage numbers, buff icons, skill buttons, progress. A
// world tick holds them until its systems are done (UiEventHold).
#pragma once

#include <cstdint>
#include <string>

#include "data/enums/DamageType.h"
#include "data/tables/SharedTableEnums.h"
#include "data/tables/TableEnums.h"
#include "engine/base/Math.h"
#include "player/store/PlayerTypes.h"
#include "world/ecs/GameEvent.h"
#include "world/entity/ActorTypes.h"
#include "world/events/UiEventHold.h"

/// An actor's name plate and bars.
#define UI_ADD_HUD_EVENT_FIELDS(X)                                                                          \
    X(uint32_t, Guid) X(std::string, Name) X(ACTOR_TYPE, ActorType) X(int32_t, Height) X(TEAM_TYPE, Team) \
    X(bool, IsClient) X(int32_t, GuildMark) X(std::string, GuildName)
UI_EVENT_CLASS(UiAddHudEvent, UI_ADD_HUD_EVENT_FIELDS)

#define UI_REMOVE_HUD_EVENT_FIELDS(X) X(uint32_t, Guid)
UI_EVENT_CLASS(UiRemoveHudEvent, UI_REMOVE_HUD_EVENT_FIELDS)

/// A battle number at a scene position.
#define UI_DAMAGE_EVENT_FIELDS(X)                                                                     \
    X(uint32_t, EntityGuid) X(int32_t, DamageValue) X(engine::Vector3, Position) X(DAMAGE_TYPE, DamageType) \
    X(DIRECTION_TYPE, DirectionType)
class UiDamageEvent : public UiWorldEvent<UiDamageEvent> {
public:
    using Self = UiDamageEvent;
    UI_DAMAGE_EVENT_FIELDS(GAME_EVENT_FIELD)
    UI_EVENT_VALUES(UI_DAMAGE_EVENT_FIELDS)
    /// The position from its three coordinates.
    Self& SetPosition(float x, float y, float z) { return SetPosition(engine::Vector3{x, y, z}); }
};

/// An entity's HP and MP bars; a maximum of 0 leaves that bar alone.
#define UI_UPDATE_BATTLE_HUD_EVENT_FIELDS(X) \
    X(uint32_t, EntityGuid) X(int32_t, Hp) X(int32_t, MaxHp) X(int32_t, Mp) X(int32_t, MaxMp)
class UiUpdateBattleHudEvent : public UiWorldEvent<UiUpdateBattleHudEvent> {
public:
    using Self = UiUpdateBattleHudEvent;
    UI_UPDATE_BATTLE_HUD_EVENT_FIELDS(GAME_EVENT_FIELD)
    UI_EVENT_VALUES(UI_UPDATE_BATTLE_HUD_EVENT_FIELDS)
    /// All five fields 0.
    Self& Init() {
        EntityGuid = 0;
        Hp = MaxHp = Mp = MaxMp = 0;
        return *this;
    }
};

/// A buff (IsBuff) or debuff icon on an actor; one icon per BuffId.
#define UI_ADD_BUFF_ICON_EVENT_FIELDS(X)                                                                      \
    X(uint32_t, Guid) X(uint32_t, BuffId) X(bool, IsBuff) X(SPRITE_ATLAS_TYPE, AtlasName) X(std::string, IconName)
UI_EVENT_CLASS(UiAddBuffIconEvent, UI_ADD_BUFF_ICON_EVENT_FIELDS)

#define UI_REMOVE_BUFF_ICON_EVENT_FIELDS(X) X(uint32_t, Guid) X(uint32_t, BuffId)
UI_EVENT_CLASS(UiRemoveBuffIconEvent, UI_REMOVE_BUFF_ICON_EVENT_FIELDS)

/// One skill button of the battle HUD (SkillId 0 = empty, SkillActiveType MAX = none).
#define UI_CHANGE_SKILL_EVENT_FIELDS(X)                                                                       \
    X(int32_t, SkillId) X(int32_t, SkillLevel) X(ACTIVE_SKILL_SLOT_TYPE, SkillSlotType) X(bool, Enabled)     \
    X(SKILL_ACTIVE_TYPE, SkillActiveType)
UI_EVENT_CLASS(UiChangeSkillEvent, UI_CHANGE_SKILL_EVENT_FIELDS)

#define UI_CHANGE_SKILL_TOGGLE_EVENT_FIELDS(X) X(int32_t, SkillId) X(bool, IsOn)
UI_EVENT_CLASS(UiChangeSkillToggleEvent, UI_CHANGE_SKILL_TOGGLE_EVENT_FIELDS)

#define UI_CHANGE_SKILL_COOLDOWN_EVENT_FIELDS(X) \
    X(int32_t, SkillId) X(int32_t, CurrentCooldownTick) X(int32_t, MaxCooldownTick)
UI_EVENT_CLASS(UiChangeSkillCooldownEvent, UI_CHANGE_SKILL_COOLDOWN_EVENT_FIELDS)

#define UI_BATTLE_PROGRESS_EVENT_FIELDS(X) X(int32_t, Current) X(int32_t, Max) X(bool, IsBoss)
UI_EVENT_CLASS(UiBattleProgressEvent, UI_BATTLE_PROGRESS_EVENT_FIELDS)

/// The battle's remaining time in whole seconds.
#define UI_REMAIN_TIME_EVENT_FIELDS(X) X(int32_t, RemainSecond)
UI_EVENT_CLASS(UiRemainTimeEvent, UI_REMAIN_TIME_EVENT_FIELDS)

/// A battle starts: its kind, whether it has a boss, its time limit in whole seconds.
#define UI_SET_BATTLE_INFO_EVENT_FIELDS(X) X(BATTLE_TYPE, BattleType) X(int32_t, Time) X(bool, IsBoss)
UI_EVENT_CLASS(UiSetBattleInfoEvent, UI_SET_BATTLE_INFO_EVENT_FIELDS)

/// The town tab opens that character's window.
#define UI_OPEN_NPC_WINDOW_EVENT_FIELDS(X) X(NPC_CATEGORY_TYPE, TargetNpc)
UI_EVENT_CLASS(UiOpenNpcWindowEvent, UI_OPEN_NPC_WINDOW_EVENT_FIELDS)

/// A collection group was completed: its id and its COLLECTION_TYPE value (MONSTERCARD 0, COSTUME 1); nothing
/// raises it.
#define UI_COMPLETE_COLLECTION_EVENT_FIELDS(X) X(int32_t, GroupId) X(int32_t, CollectionType)
GAME_EVENT_CLASS(UiCompleteCollectionEventEvent, UI_COMPLETE_COLLECTION_EVENT_FIELDS)
