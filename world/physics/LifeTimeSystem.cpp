// LifeTimeSystem: the life-time count and the one death request.
#include "world/physics/LifeTimeSystem.h"

#include "world/ecs/ActorStateType.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/Entity.h"
#include "world/ecs/StateComponent.h"
#include "world/physics/LifeTimeComponent.h"

// Counts each entity's life up by one per pass and, when the duration is reached, queues the
// change to DEATH as a delayed action instead of switching state inside the loop.
void LifeTimeSystem::Execute(const std::vector<Entity*>& entities) {
    for (size_t i = 0; i < entities.size(); ++i) {
        Entity* entity = entities[i];
        auto* life = entity->GetComponent<LifeTimeComponent>();
        ++life->LifeTick;
        // The count was raised just above, so a duration of 3 expires on the third pass and 0 on
        // the first. Without a StateComponent the entity stays unexpired and is tested again next
        // pass.
        if (life->IsExpired || life->LifeTick < life->DurationTick || !entity->HasComponent<StateComponent>())
            continue;
        life->IsExpired = true;
        DelayActionManager::Instance().AddDelayAction(
            DelayActionKey::Of(life, 0),
            [entity] {
                StateExtensions::ChangeState(*entity->GetComponent<StateComponent>(), ACTOR_STATE_TYPE::DEATH);
            },
            1, entity->Handle());
    }
}
