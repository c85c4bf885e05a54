// GM: the static way screens, tools and world code reach the world driver and its running world.
#pragma once

#include <cstdint>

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
    /// Starts building a world of that kind on the task runner.
    static void CreateWorld(GAME_TYPE gameType);
    static void DestroyWorld();
    static TableManager& GetTableManager();
    static GameEventManager& GetGameEventManager();
};
