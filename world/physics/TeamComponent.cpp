// TeamComponent: the team, and the entity's physics body kept on that team's side.
#include "world/physics/TeamComponent.h"

#include "world/ecs/Entity.h"
#include "world/physics/Box2DComponent.h"

namespace {

Box2DComponent* BodyOf(const TeamComponent& team) {
    Entity* entity = team.GetEntity();
    return entity ? entity->GetComponent<Box2DComponent>() : nullptr;
}

} // namespace

void TeamComponent::SetTeam(TEAM_TYPE team) {
    Team = team;
    EnemyTeam = team == TEAM_TYPE::A ? TEAM_TYPE::B : TEAM_TYPE::A;
    if (Box2DComponent* body = BodyOf(*this)) body->SetSide(Team);
}

void TeamComponent::OnAdd() {
    if (Box2DComponent* body = BodyOf(*this)) body->SetSide(Team);
}

void TeamComponent::OnRemove() {
    if (Box2DComponent* body = BodyOf(*this)) body->ClearSide();
}
