// BattleTargetComponent: an actor's place in targeting: its detected enemies, its front line, the team queries.
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/EntityComponent.h"
#include "world/ecs/InplaceFunction.h"
#include "world/entity/ActorTypes.h"

class Entity;

/// Battle actors carry it (the factories set RadiusSize). The target sort system binds the two team queries when
/// the actor joins it and refreshes the front line every tick; the search system fills the enemy targets and the
/// basic attack consumes them.
class BattleTargetComponent : public EntityComponentOf<EntityComponentIds::BattleTarget> {
public:
    using FrontlineQuery = InplaceFunction<Entity*(TEAM_TYPE), 16>;
    using TargetsQuery = InplaceFunction<const std::vector<Entity*>*(TEAM_TYPE), 16>;

    /// Enemies detected for the next basic attack (a guid may appear twice).
    std::vector<uint32_t> EnemyTargetGuids;
    /// The actor's body radius.
    int32_t RadiusSize = 0;
    /// x of the actor's front edge as of the last sort pass.
    int32_t FrontlinePositionX = 0;
    /// A front line was computed.
    bool IsValid = false;

    /// The front actor of `team`, or nullptr (also before the query is bound).
    Entity* FindFrontlineBattleTarget(TEAM_TYPE team);
    /// The actors of `team` front first, as of the last sort pass; nullptr before the query is bound. The list
    /// belongs to the sort system: read it, never change it.
    const std::vector<Entity*>* FindBattleTargets(TEAM_TYPE team);
    void SetFindFrontlineBattleTarget(FrontlineQuery query) { _findFrontlineBattleTarget = std::move(query); }
    void SetFindBattleTargets(TargetsQuery query) { _findBattleTargets = std::move(query); }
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

    /// No targets, no queries, no radius, no front line.
    void OnAdd() override;
    void Reuse() override {
        EntityComponentOf::Reuse();
        OnAdd();
    }

private:
    FrontlineQuery _findFrontlineBattleTarget;
    TargetsQuery _findBattleTargets;
    int32_t* _armedCount = nullptr;
};
