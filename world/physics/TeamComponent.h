// TeamComponent: the side an entity fights on and the side it fights against.
#pragma once

#include "world/ecs/EntityComponent.h"
#include "world/entity/ActorTypes.h"

/// Every factory that adds it calls SetTeam. While attached it keeps the entity's physics body on its team's side
/// (searches for a team are paired only with that team's bodies), so the team changes through SetTeam only.
class TeamComponent : public EntityComponentOf<EntityComponentIds::Team> {
public:
    TEAM_TYPE Team = TEAM_TYPE::A;
    TEAM_TYPE EnemyTeam = TEAM_TYPE::B;

    /// The team, and the other one as the enemy; the entity's body follows from the next physics step.
    void SetTeam(TEAM_TYPE team);
    /// The body takes the team's side.
    void OnAdd() override;
    /// The body is on no side any more.
    void OnRemove() override;
    void Reuse() override {
        EntityComponentOf::Reuse();
        // Detached here: there is no body to tell.
        Team = TEAM_TYPE::A;
        EnemyTeam = TEAM_TYPE::B;
    }
};
