// BattleTargetComponent: an actor's place in targeting: its detected enemies, its front line, the team queries.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "world/ecs/EntityComponent.h"
#include "world/entity/ActorTypes.h"

class Entity;

/// Battle actors carry it (the factories set RadiusSize). The target sort system binds the team queries to its
/// team lists when the actor joins it and refreshes the front line every tick; the search system fills the enemy
/// targets and the basic attack consumes them.
class BattleTargetComponent : public EntityComponentOf<EntityComponentIds::BattleTarget> {
public:
    /// The sort system's actors of team A and of team B, each front first.
    using TeamLists = std::array<std::vector<Entity*>, 2>;
    /// Where a team's actors are in the lists.
    static size_t TeamListIndex(TEAM_TYPE team) { return team == TEAM_TYPE::B ? 1 : 0; }

    /// Enemies detected for the next basic attack (a guid may appear twice).
    std::vector<uint32_t> EnemyTargetGuids;
    /// The actor's body radius.
    int32_t RadiusSize = 0;
    /// x of the actor's front edge as of the last sort pass.
    int32_t FrontlinePositionX = 0;
    /// A front line was computed.
    bool IsValid = false;

    /// The detection circle the search system made on the actor's body, and what it was made for. It stays on the
    /// body switched off between searches and is switched on for the next one that needs the same circle: an actor
    /// searches before every basic attack, and making and removing a shape each time was most of what a crowd's
    /// searches cost. A null shape until the first search; the body's own removal takes the shape with it.
    struct DetectCircle {
        engine::ShapeId shape;
        int32_t range = 0;
        TEAM_TYPE team = TEAM_TYPE::B;
        ENTITY_TYPE own = ENTITY_TYPE::ACTOR_PLAYER;
    };
    DetectCircle KeptDetectCircle;

    /// The front actor of `team`, or nullptr (also before the queries are bound). Inline: every walker asks it
    /// every tick, and the answer is one read of the sort system's list.
    Entity* FindFrontlineBattleTarget(TEAM_TYPE team) const {
        if (!_teams) return nullptr;
        const std::vector<Entity*>& list = (*_teams)[TeamListIndex(team)];
        return list.empty() ? nullptr : list.front();
    }
    /// The actors of `team` front first, as of the last sort pass; nullptr before the queries are bound. The list
    /// belongs to the sort system: read it, never change it.
    const std::vector<Entity*>* FindBattleTargets(TEAM_TYPE team) const {
        return _teams ? &(*_teams)[TeamListIndex(team)] : nullptr;
    }
    /// Binds both queries to the sort system's lists (nullptr unbinds); the system unbinds an actor that leaves it.
    void BindTeamLists(const TeamLists* teams) { _teams = teams; }
    void SetRadiusSize(int32_t radius) { RadiusSize = radius; }
    /// Stores the front line and marks it valid.
    void SetFrontlinePositionX(int32_t x) {
        FrontlinePositionX = x;
        IsValid = true;
    }
    void AddEnemyTarget(uint32_t guid) {
        if (EnemyTargetGuids.empty() && _armedCount) ++*_armedCount;
        EnemyTargetGuids.push_back(guid);
    }
    /// Removes the first equal guid.
    void RemoveEnemyTarget(uint32_t guid);
    void ClearEnemyTargets() {
        if (!EnemyTargetGuids.empty() && _armedCount) --*_armedCount;
        EnemyTargetGuids.clear();
    }
    bool HasEnemyTarget() const { return !EnemyTargetGuids.empty(); }
    /// Binds the count of actors with enemy targets that the attack system keeps (nullptr unbinds): the actor
    /// counts itself while it has targets, so a pass with nobody to attack ends before it reads any actor. The
    /// count belongs to the system, which unbinds before it goes.
    void SetArmedCount(int32_t* count);

    /// No targets, no queries, no radius, no front line, no circle.
    void OnAdd() override;
    /// Takes the kept circle off the body, which would otherwise carry it unused.
    void OnRemove() override;
    void Reuse() override {
        EntityComponentOf::Reuse();
        OnAdd();
    }

private:
    const TeamLists* _teams = nullptr;
    int32_t* _armedCount = nullptr;
};
