// PlayerContext: the player-character factory of a world (the client, opponents, members, town visitors).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "world/ecs/BaseContext.h"

class ActorStats;
class Entity;
struct NetBagData;
struct NetSkillData;

/// One per world, owned by its EcsContexts. The characters it makes are destroyed by Clear (newest first).
class PlayerContext : public BaseContext {
public:
    using BaseContext::BaseContext;

    /// The player's own character, or nullptr.
    Entity* GetClient() const;
    /// A battle character with its skills and the battle state set; nullptr when it cannot be built.
    Entity* CreateBattlePlayer(int32_t actorId, int64_t pid, bool isClient, const ActorStats& stats,
                               std::span<NetBagData* const> equipDatas, std::span<NetSkillData* const> skillDatas,
                               std::string_view name, int32_t order);
    /// The idle-field character (the player's own stats and equipment, invincible, the idle state set).
    Entity* CreateIdlePlayer(int32_t actorId, int64_t pid, bool isClient);
    /// A town character with the town state set and town movement.
    Entity* CreateTownPlayer(int32_t actorId, int64_t pid, bool isClient, std::span<NetBagData* const> equipDatas,
                             std::string_view playerName, int32_t guildMark, std::string_view guildName,
                             int32_t order);
    /// The reduced character of the costume preview.
    Entity* CreateCostumeScenePlayer(int32_t actorId, int64_t pid);
};
