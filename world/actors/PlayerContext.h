// PlayerContext: the player-character factory of a world (the client, opponents, members, town visitors).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/enums/EquipType.h"
#include "data/enums/JobType.h"
#include "player/store/PlayerTypes.h"
#include "world/ecs/BaseContext.h"

class ActorStats;
class Entity;
struct ClientDefinition;
struct NetBagData;
struct NetSkillData;

/// Pointers to the entries of a list its caller keeps, in their order: the form the factory takes worn entries and
/// skills in.
template <class T>
std::vector<T*> EntryPointers(std::vector<T>& entries) {
    std::vector<T*> pointers;
    pointers.reserve(entries.size());
    for (T& entry : entries) pointers.push_back(&entry);
    return pointers;
}

/// One per world, owned by its EcsContexts. The characters it makes are destroyed by Clear (newest first). Every
/// row a character needs (actor, attack skill, equipment) and its template are found before the entity is made:
/// on a miss nothing is made, the miss is logged and nullptr comes back. The player's own character is made from the
/// client definition the world gives it (its skill buttons, its look, its name, the idle field's stats and gear).
class PlayerContext : public BaseContext {
public:
    using BaseContext::BaseContext;

    /// The player's own character as the world's definition gives it (owned by the world, which outlives the
    /// factory), and the kind of battle it fights (the arena turns its skill buttons off). Without one the client is
    /// made bare: no name, no buttons owned, no look beyond the base.
    void SetClient(ClientDefinition* client, BATTLE_TYPE battle);
    const ClientDefinition* GetClientDefinition() const { return _clientDefinition; }
    BATTLE_TYPE GetBattleType() const { return _battleType; }

    /// The player's own character, or nullptr.
    Entity* GetClient() const { return _client; }
    bool ContainsNetworkPlayer(int64_t pid) const { return _networkPlayers.contains(pid); }
    /// The first character made for that player id, or nullptr.
    Entity* FindNetworkPlayerEntity(int64_t pid) const;
    /// Every character made, in creation order.
    const std::vector<Entity*>& GetPlayers() const { return _players; }

    /// A character of the actor row: the client (team A, facing right) or another player (team B, facing left);
    /// `isArena` gives a non-client its own look (the arena opponent, a raid member); a non-client without it is
    /// a light dummy. `stats` (optional) is copied into its stat block.
    Entity* CreatePlayer(int32_t actorId, int64_t pid, bool isClient, bool isArena, const ActorStats* stats,
                         std::span<NetBagData* const> equipDatas, std::string_view playerName, int32_t guildMark,
                         std::string_view guildName, int32_t order);
    /// A battle character with its skills and the battle state set.
    Entity* CreateBattlePlayer(int32_t actorId, int64_t pid, bool isClient, const ActorStats& stats,
                               std::span<NetBagData* const> equipDatas, std::span<NetSkillData* const> skillDatas,
                               std::string_view name, int32_t order);
    /// The arena opponent: its own look, its skills, the arena state set, at (1500, 0).
    Entity* CreateArenaPlayer(int32_t actorId, int64_t pid, const ActorStats& stats,
                              std::span<NetBagData* const> equipDatas, std::span<NetSkillData* const> skillDatas,
                              std::string_view name, int32_t order);
    /// A raid member: its own look, its skills, the battle state set, at (180, 0).
    Entity* CreateRaidMemberPlayer(int32_t actorId, int64_t pid, const ActorStats& stats,
                                   std::span<NetBagData* const> equipDatas,
                                   std::span<NetSkillData* const> skillDatas, std::string_view name, int32_t order);
    /// The idle-field character (the client definition's stats and equipment, invincible, the idle state set).
    Entity* CreateIdlePlayer(int32_t actorId, int64_t pid, bool isClient);
    /// A town character with the town state set and town movement.
    Entity* CreateTownPlayer(int32_t actorId, int64_t pid, bool isClient, std::span<NetBagData* const> equipDatas,
                             std::string_view playerName, int32_t guildMark, std::string_view guildName,
                             int32_t order);
    /// The reduced character of the costume preview (no team, collider, stats, skills or states; not listed).
    Entity* CreateCostumeScenePlayer(int32_t actorId, int64_t pid);

    static void SetBattleState(Entity& entity);
    static void SetArenaState(Entity& entity);
    /// The idle set; while the client has cleared no stage the character stands instead of walking.
    static void SetIdleState(Entity& entity);
    /// Tells the battle HUD the client's six skill buttons (all off in the arena).
    static void SetClientSkill(const ClientDefinition& client, BATTLE_TYPE battle);
    /// Whether the job's skill may be used with that weapon class (its job grade 0, or 1 one-handed, 2 two-handed).
    static bool IsWeaponSkill(int32_t skillIdx, JOB_TYPE jobType, WEAPON_EQUIP_TYPE weaponType);
    /// Promotes a town dummy to the job's full template, keeping its position and animation; false (logged) when
    /// the job or its template is unknown.
    bool DummyToCharacter(Entity& entity, JOB_TYPE jobType);

    /// Destroys the network player of that id; nothing when there is none.
    void DestroyPlayer(int64_t pid);
    void DestroyPlayer(Entity& entity);
    /// Destroys every player, newest first; no client, empty lists.
    void Clear() override;

private:
    ClientDefinition* _clientDefinition = nullptr;
    BATTLE_TYPE _battleType = BATTLE_TYPE::STAGE;
    Entity* _client = nullptr;
    std::vector<Entity*> _players;
    std::unordered_map<int64_t, Entity*> _networkPlayers;
};
