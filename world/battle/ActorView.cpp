// ActorView: spawning, binding and returning actor scene objects.
#include "world/battle/ActorView.h"

#include "core/pools/GameObjectPoolManager.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "world/battle/GameUtil.h"
#include "world/ecs/Entity.h"
#include "world/view/RenderComponent.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"

// Takes an actor's scene object out of the actor pool, binds it to the entity and hands it back
// later. A caller spawns first, tests the view and then attaches it. From then on the render
// component holds the transform, so the entity alone is enough to return the copy. A failed spawn
// is logged and gives a view that tests false.
ActorView SpawnActorView(const std::string& prefab) {
    ActorView view;
    if (GameObjectPoolManager::IsNull()) {
        engine::Log::Error("actor \"" + prefab + "\": no scene-object pools");
        return view;
    }
    view.transform = GameObjectPoolManager::Instance().SpawnActorPrefab(prefab, GameUtil::DefaultSpawnPosition);
    if (!view.transform) {
        engine::Log::Error("actor \"" + prefab + "\": no template in the actor pool");
        return view;
    }
    view.skeleton = view.transform->Owner().GetComponent<SkeletonController>();
    return view;
}

void DespawnActorView(const ActorView& view) {
    if (view.transform && !GameObjectPoolManager::IsNull())
        GameObjectPoolManager::Instance().DespawnActorPrefab(view.transform);
}

void AttachActorView(Entity& entity, const ActorView& view, int sortingOrder) {
    // Only the sorting is skipped without a skeleton: both components are added all the same and
    // are then given a null one.
    if (view.skeleton) view.skeleton->SetSorting(std::string(ActorSortingLayer), sortingOrder);
    auto* render = entity.AddComponent<RenderComponent>();
    render->SetThisTransform(view.transform);
    render->SetRenderer(view.skeleton);
    entity.AddComponent<SpineComponent>()->SetSkeleton(view.skeleton);
}

void DespawnActorOf(Entity& entity) {
    const auto* render = entity.GetComponent<RenderComponent>();
    // An entity that never got a view has nothing to give back.
    if (!render || !render->ThisTransform || GameObjectPoolManager::IsNull()) return;
    GameObjectPoolManager::Instance().DespawnActorPrefab(render->ThisTransform.Get());
}
