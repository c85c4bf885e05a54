// ActorView: the scene object of an actor: spawned from the actor pool, bound to the entity, returned on destroy.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Transform;
}
class Entity;
class SkeletonController;

/// A spawned actor template: its transform and the skeleton controller it carries (null when it has none).
struct ActorView {
    engine::Transform* transform = nullptr;
    SkeletonController* skeleton = nullptr;
    explicit operator bool() const { return transform != nullptr; }
};

/// A copy of `prefab` from the actor pool at the default spawn position; empty (logged) when the pool has none.
ActorView SpawnActorView(const std::string& prefab);
/// Returns a spawned copy to the actor pool (nothing for an empty one).
void DespawnActorView(const ActorView& view);
/// Where actors are drawn: players at 1000 minus their order, monsters and pets just below the client.
inline constexpr std::string_view ActorSortingLayer = "Actor";
inline constexpr int ClientSortingOrder = 1000;
inline constexpr int MonsterSortingOrder = 999;

/// The entity's render component on the copy and its skeleton, and its spine component on the skeleton, drawn on
/// the "Actor" layer at `sortingOrder`.
void AttachActorView(Entity& entity, const ActorView& view, int sortingOrder);
/// Returns the entity's scene object to the actor pool.
void DespawnActorOf(Entity& entity);
