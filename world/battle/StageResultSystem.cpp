// StageResultSystem: every player to the result's state, and the result raised for the world driver.
#include "world/battle/StageResultSystem.h"

#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateComponent.h"
#include "world/events/BattleEvents.h"

// Ends a battle in two steps: the base set-up comes first, and each player passing through
// OnAddEntity is forced into State; only then is the result event raised, so its listeners find
// the players already changed. Players added later change state without a second event.
template <EntitySystemIds Id, ACTOR_STATE_TYPE State, bool IsVictory>
void StageResultSystem<Id, State, IsVictory>::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    GameEventManager::Instance().GetGameEvent<BattleResultEvent>().SetIsVictory(IsVictory).Notify();
}

template <EntitySystemIds Id, ACTOR_STATE_TYPE State, bool IsVictory>
void StageResultSystem<Id, State, IsVictory>::OnAddEntity(Entity& entity) {
    ReactiveSystem::OnAddEntity(entity);
    if (auto* states = entity.GetComponent<StateComponent>()) StateExtensions::ChangeState(*states, State, true);
}

// The member bodies exist only in this file, so any other set of arguments needs its own line here
// to link.
template class StageResultSystem<EntitySystemIds::StageClear, ACTOR_STATE_TYPE::VICTORY, true>;
template class StageResultSystem<EntitySystemIds::StageFail, ACTOR_STATE_TYPE::DEATH, false>;
