// GM: the static way screens, tools and world code reach the world driver and its running world.
#pragma once

#include <cstdint>

#include "player/battle/BattleDefinition.h"
#include "world/driver/GameType.h"

class EcsContexts;
class Entities;
class Entity;
class EntityWorld;
class GameEventManager;
class TableManager;

/// Stateless; every call goes to the GameManager singleton. Main thread only.
class GM {
public:
    GM() = delete;
    /// No driver exists yet.
    static bool IsNull();
    /// The running world or nullptr.
    static EntityWorld* GetWorld();
    /// The running world's contexts, entity store and an entity by guid; nullptr without a world.
    static EcsContexts* GetContexts();
    static Entities* GetEntities();
    static Entity* FindEntity(uint32_t guid);
    /// A world is being built.
    static bool IsLockedWorld();
    /// Starts building a world on the task runner from its definition: a battle, the idle field of a stage, the
    /// town.
    static void CreateBattleWorld(BattleDefinition definition);
    static void CreateIdleWorld(BattleDefinition definition);
    static void CreateTownWorld(TownDefinition definition);
    /// The developer tools' worlds: the town preview of a town, and the costume preview (its character is made
    /// by the tool).
    static void CreateTownPreviewWorld(TownDefinition definition);
    static void CreateCostumeWorld();
    static void DestroyWorld();
    static TableManager& GetTableManager();
    static GameEventManager& GetGameEventManager();
};
