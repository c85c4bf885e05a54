// BattleTargetSortSystem: keeps each team's actors ordered from the front line back (system slot BattleTargetSort).
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "world/battle/BattleTargetComponent.h"
#include "world/ecs/ReactiveSystem.h"
#include "world/entity/ActorTypes.h"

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
    /// Room for `entities` in each team list and in the pass's sort keys.
    void Reserve(size_t entities) override;

    /// The first actor of the team, or nullptr. Inline: every walker asks it every tick.
    Entity* FindFrontlineBattleTarget(TEAM_TYPE team) const {
        const std::vector<Entity*>& list = _targetTeams[BattleTargetComponent::TeamListIndex(team)];
        return list.empty() ? nullptr : list.front();
    }
    /// The team's actors as of the last pass (the live list: read it, never change it).
    const std::vector<Entity*>& FindBattleTargets(TEAM_TYPE team) const;

private:
    /// Writes the front line of every actor of `team` (team A's when `TeamA`); whether the list is still in order.
    template <bool TeamA>
    static bool RefreshFrontlines(const std::vector<Entity*>& team);

    /// Each team's actors, front first; the members' battle targets read them through BindTeamLists.
    BattleTargetComponent::TeamLists _targetTeams;
    /// Each team's (front line, actor) pairs of the pass: sorted beside the list so that comparing two actors
    /// reads two numbers instead of following each actor to its component.
    std::array<std::vector<std::pair<int32_t, Entity*>>, 2> _sortKeys;
};
