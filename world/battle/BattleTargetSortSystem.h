// BattleTargetSortSystem: keeps each team's actors ordered from the front line back (system slot BattleTargetSort).
#pragma once

#include <array>
#include <vector>

#include "world/actors/ActorTypes.h"
#include "world/ecs/ReactiveSystem.h"

/// Triggered by Team and BattleTarget. Once per tick, before the search and attack passes, every actor's front
/// line is refreshed (x + radius for team A, x - radius for team B) and each team sorted so that the actor
/// furthest toward the enemy comes first (team A descending, team B ascending). Actors with equal front lines
/// keep the order they had (the sort is stable), so a seeded battle replays exactly.
class BattleTargetSortSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::BattleTargetSort;
    EntitySystemIds GetSystemId() const override { return SystemId; }

    void ExecuteOnce() override;
    /// Binds the actor's team queries to this system and lists it with its team.
    void OnAddEntity(Entity& entity) override;
    void OnRemoveEntity(Entity& entity) override;
    void Clear() override;

    /// The first actor of the team, or nullptr.
    Entity* FindFrontlineBattleTarget(TEAM_TYPE team) const;
    /// The team's actors as of the last pass (the live list: read it, never change it).
    const std::vector<Entity*>& FindBattleTargets(TEAM_TYPE team) const;

private:
    std::array<std::vector<Entity*>, 2> _targetTeams;
};
