// TeamComponent: the side an entity fights on and the side it fights against.
#pragma once

#include "world/actors/ActorTypes.h"
#include "world/ecs/EntityComponent.h"

/// Every factory that adds it calls SetTeam.
class TeamComponent : public EntityComponentOf<EntityComponentIds::Team> {
public:
    TEAM_TYPE Team = TEAM_TYPE::A;
    TEAM_TYPE EnemyTeam = TEAM_TYPE::B;

    /// The team, and the other one as the enemy.
    void SetTeam(TEAM_TYPE team) {
        Team = team;
        EnemyTeam = team == TEAM_TYPE::A ? TEAM_TYPE::B : TEAM_TYPE::A;
    }
    void Reuse() override {
        EntityComponentOf::Reuse();
        SetTeam(TEAM_TYPE::A);
    }
};
