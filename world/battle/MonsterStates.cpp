// MonsterDeathState: the corpse's time and its removal.
#include "world/battle/MonsterStates.h"

#include "world/battle/MonsterContext.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/events/UiWorldEvents.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"

void MonsterDeathState::BeginState() {
    ActorDeathState::BeginState();
    Entity* entity = GetEntity();
    const auto* spine = entity->GetComponent<SpineComponent>();
    const SkeletonController* skeleton = spine ? spine->Skeleton() : nullptr;
    const int32_t corpseTicks = skeleton ? skeleton->GetAnimationFrame() : 0;
    GameEventManager::Instance().GetGameEvent<UiRemoveHudEvent>().SetGuid(entity->Guid()).Notify();
    DelayActionManager::Instance().AddDelayAction<&MonsterDeathState::DestroyCorpse>(this, corpseTicks,
                                                                                     entity->Handle());
}

void MonsterDeathState::DestroyCorpse() {
    // The entry runs only while the monster lives (it is keyed to its handle), so this state is still its own.
    if (Entity* entity = GetEntity()) entity->GetContexts().Monster().DestroyMonster(*entity);
}
