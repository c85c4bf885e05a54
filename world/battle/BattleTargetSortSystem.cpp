// BattleTargetSortSystem: front lines and the per-team order.
#include "world/battle/BattleTargetSortSystem.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/ecs/Entity.h"
#include "world/entity/TransformComponent.h"
#include "world/physics/TeamComponent.h"

namespace {

// An insertion sort: stable, allocation-free, and linear on the nearly sorted lists of one tick to the next.
template <class Before>
void StableSort(std::vector<std::pair<int32_t, Entity*>>& keys, Before before) {
    // Everything before i is already in order, and each round slides keys[i] left to its place.
    // With the descending order, 50, 70, 60 becomes 70, 50, 60 and then 70, 60, 50.
    for (size_t i = 1; i < keys.size(); ++i) {
        // Copied out first, because the shifting below overwrites keys[i].
        const std::pair<int32_t, Entity*> moving = keys[i];
        size_t j = i;
        // The test is strict, so an equal key stops the shift and ties keep their order. Checking
        // j first keeps keys[j - 1] inside the vector.
        while (j > 0 && before(moving.first, keys[j - 1].first)) {
            keys[j] = keys[j - 1];
            --j;
        }
        keys[j] = moving;
    }
}

} // namespace

void BattleTargetSortSystem::Reserve(size_t entities) {
    ReactiveSystem::Reserve(entities);
    for (std::vector<Entity*>& team : _targetTeams) team.reserve(entities);
    for (auto& keys : _sortKeys) keys.reserve(entities);
}

void BattleTargetSortSystem::ExecuteOnce() {
    for (size_t t = 0; t < _targetTeams.size(); ++t) {
        std::vector<Entity*>& team = _targetTeams[t];
        const bool teamA = t == 0;
        // Nearly every tick finds the list still in order: the front lines are refreshed and the order checked in
        // one walk that writes nothing else, and the keys are made only for a list that must be sorted.
        if (teamA ? RefreshFrontlines<true>(team) : RefreshFrontlines<false>(team)) continue;
        const auto before = [teamA](int32_t a, int32_t b) { return teamA ? a > b : a < b; };
        // Written over in place: a team's keys are as many as in the last sort, unless someone came or went.
        std::vector<std::pair<int32_t, Entity*>>& teamKeys = _sortKeys[t];
        const size_t count = team.size();
        if (teamKeys.size() != count) teamKeys.resize(count);
        std::pair<int32_t, Entity*>* keys = teamKeys.data();
        for (size_t i = 0; i < count; ++i)
            keys[i] = {team[i]->GetComponent<BattleTargetComponent>()->FrontlinePositionX, team[i]};
        StableSort(teamKeys, before);
        for (size_t i = 0; i < count; ++i) team[i] = keys[i].second;
    }
}

template <bool TeamA>
bool BattleTargetSortSystem::RefreshFrontlines(const std::vector<Entity*>& team) {
    bool ordered = true;
    // Team A's front is its right edge and comes first from the highest; team B's its left, from the lowest.
    int32_t previous = TeamA ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    for (Entity* entity : team) {
        auto* target = entity->GetComponent<BattleTargetComponent>();
        const auto* transform = entity->GetComponent<TransformComponent>();
        const int32_t x = transform ? transform->Position().x : 0;
        const int32_t frontline = TeamA ? x + target->RadiusSize : x - target->RadiusSize;
        target->SetFrontlinePositionX(frontline);
        ordered &= TeamA ? frontline <= previous : frontline >= previous;
        previous = frontline;
    }
    return ordered;
}

void BattleTargetSortSystem::OnAddEntity(Entity& entity) {
    ReactiveSystem::OnAddEntity(entity);
    auto* target = entity.GetComponent<BattleTargetComponent>();
    target->BindTeamLists(&_targetTeams);
    const auto* team = entity.GetComponent<TeamComponent>();
    if (!team) {
        engine::Log::Error("Add : Not exist team");
        return;
    }
    _targetTeams[BattleTargetComponent::TeamListIndex(team->Team)].push_back(&entity);
}

void BattleTargetSortSystem::OnRemoveEntity(Entity& entity) {
    if (!entity.GetComponent<TeamComponent>()) engine::Log::Error("Remove : Not exist team");
    // The queries point at this system; an actor that left it must not keep calling it.
    if (auto* target = entity.GetComponent<BattleTargetComponent>()) target->BindTeamLists(nullptr);
    // Both lists: the team may have been changed while the actor was listed.
    for (std::vector<Entity*>& team : _targetTeams) {
        auto it = std::find(team.begin(), team.end(), &entity);
        if (it != team.end()) team.erase(it);
    }
    ReactiveSystem::OnRemoveEntity(entity);
}

void BattleTargetSortSystem::Clear() {
    ReactiveSystem::Clear();
    for (std::vector<Entity*>& team : _targetTeams) team.clear();
}

const std::vector<Entity*>& BattleTargetSortSystem::FindBattleTargets(TEAM_TYPE team) const {
    return _targetTeams[BattleTargetComponent::TeamListIndex(team)];
}
