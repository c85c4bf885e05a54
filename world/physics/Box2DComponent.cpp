// Box2DComponent: shapes, enabling and categories over the collision system's physics world.
#include "world/physics/Box2DComponent.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "world/physics/Box2dCollisionSystem.h"

namespace {
// Two detection shapes never raise an event between them: the begin rule skips a DETECT shape touched and the end
// rule needs a HIT shape first. In a crowd they make most of the overlapping pairs, so they share one group and
// the physics world never pairs them.
constexpr uint32_t kDetectGroup = 1;
} // namespace

// One bit per entity type: a type of value 3 gives 1 << 3 = 8. Values outside 0 .. 30 give 0,
// which matches no mask bit, so the shift never reaches the top bit.
uint32_t Box2DComponent::EntityCategoryToColliderCategory(ENTITY_TYPE type) {
    const auto value = static_cast<int32_t>(type);
    return value >= 0 && value < 31 ? uint32_t{1} << value : 0;
}

// Joins the bits of the listed types: values 1 and 3 give 2 | 8 = 10. Duplicates change nothing.
// An empty list gives 0, not every category; the overload without a list is the one that passes
// AllCategories.
uint32_t Box2DComponent::GetTargetCategory(std::span<const ENTITY_TYPE> types) {
    uint32_t mask = 0;
    for (ENTITY_TYPE type : types) mask |= EntityCategoryToColliderCategory(type);
    return mask;
}

engine::ShapeId Box2DComponent::AddCircleCollider(ENTITY_TYPE category, COLLIDER_TYPE type, float radius,
                                                  float offsetX, float offsetY,
                                                  std::span<const ENTITY_TYPE> colliderTargets,
                                                  bool isDetectCollision) {
    return AddCircle(category, type, radius, offsetX, offsetY, GetTargetCategory(colliderTargets), isDetectCollision,
                     0);
}

engine::ShapeId Box2DComponent::AddCircleCollider(ENTITY_TYPE category, COLLIDER_TYPE type, float radius,
                                                  float offsetX, float offsetY,
                                                  std::span<const ENTITY_TYPE> colliderTargets,
                                                  bool isDetectCollision, TEAM_TYPE targetTeam) {
    // The team ends up in the shape's targetSide, in the same TeamSide encoding that SetSide gives
    // to a body; the other overloads pass 0 there.
    return AddCircle(category, type, radius, offsetX, offsetY, GetTargetCategory(colliderTargets), isDetectCollision,
                     TeamSide(targetTeam));
}

engine::ShapeId Box2DComponent::AddCircleCollider(ENTITY_TYPE category, COLLIDER_TYPE type, float radius,
                                                  float offsetX, float offsetY, bool isDetectCollision) {
    return AddCircle(category, type, radius, offsetX, offsetY, AllCategories, isDetectCollision, 0);
}

engine::ShapeId Box2DComponent::AddCircle(ENTITY_TYPE category, COLLIDER_TYPE type, float radius, float offsetX,
                                          float offsetY, uint32_t mask, bool isDetectCollision,
                                          uint32_t targetSide) {
    // Written as a negated comparison so that a radius that is not a number is refused along with
    // zero and negative ones. Each refusal returns an empty ShapeId.
    if (!(radius > 0) || !_collisionDelegate) return {};
    engine::PhysicsWorld* world = _collisionDelegate->GetPhysicsWorld();
    if (!world || !world->IsValid(PhysicsBody)) return {};
    // Taken only after the checks above, so an early return has no tag to give back. From here on
    // the tag belongs to the new shape, or goes back if the shape cannot be made.
    ColliderTag* tag = _collisionDelegate->TakeTag(GetEntityGuid(), type, isDetectCollision);
    engine::CircleDef def;
    def.radius = radius;
    def.offset = {offsetX, offsetY};
    def.category = EntityCategoryToColliderCategory(category);
    def.mask = mask;
    def.group = type == COLLIDER_TYPE::DETECT ? kDetectGroup : 0;
    def.targetSide = targetSide;
    def.userData = tag;
    def.listener = _collisionDelegate->BeginListener();
    const engine::ShapeId shape = world->AddCircle(PhysicsBody, def);
    if (!shape) {
        _collisionDelegate->ReleaseTag(tag);
        return {};
    }
    // Shape and tag are stored as a pair because RemoveCollider finds the tag to release through
    // this list.
    _shapes.emplace_back(shape, tag);
    return shape;
}

// Acts only on a shape that is in this component's list and still sits on its body; an empty,
// foreign or already removed handle changes nothing.
void Box2DComponent::RemoveCollider(engine::ShapeId shape) {
    if (!_collisionDelegate || !shape) return;
    engine::PhysicsWorld* world = _collisionDelegate->GetPhysicsWorld();
    auto it = std::find_if(_shapes.begin(), _shapes.end(), [&](const auto& entry) { return entry.first == shape; });
    if (!world || it == _shapes.end() || !(world->BodyOf(shape) == PhysicsBody)) return;
    ColliderTag* tag = it->second;
    _shapes.erase(it);
    // The shape goes before its tag, since its user data points at the tag until then.
    world->RemoveShape(shape);
    _collisionDelegate->ReleaseTag(tag);
}

// False when there is no world or the shape is not a live one of this body. A disabled shape keeps
// its entry and tag, so it can be enabled again or removed.
bool Box2DComponent::SetColliderEnabled(engine::ShapeId shape, bool enabled) {
    engine::PhysicsWorld* world = _collisionDelegate ? _collisionDelegate->GetPhysicsWorld() : nullptr;
    if (!world || !shape || !world->IsValid(shape) || !(world->BodyOf(shape) == PhysicsBody)) return false;
    world->SetShapeEnabled(shape, enabled);
    return true;
}

void Box2DComponent::SetEnable(bool enable) {
    EntityComponentOf::SetEnable(enable);
    engine::PhysicsWorld* world = _collisionDelegate ? _collisionDelegate->GetPhysicsWorld() : nullptr;
    if (!world || !world->IsValid(PhysicsBody)) return;
    world->SetEnabled(PhysicsBody, enable);
    // The transform written back is the body's own, so enabling does not move it; the component's
    // Position is not consulted.
    if (enable) {
        world->SetAwake(PhysicsBody, true);
        world->SetTransform(PhysicsBody, world->Position(PhysicsBody), world->Angle(PhysicsBody));
    }
}

void Box2DComponent::SetSide(TEAM_TYPE team) { PlaceOnSide(TeamSide(team)); }

void Box2DComponent::ClearSide() { PlaceOnSide(0); }

// The side is kept by the body alone: a call made while there is no valid body has no lasting
// effect.
void Box2DComponent::PlaceOnSide(uint32_t side) {
    engine::PhysicsWorld* world = _collisionDelegate ? _collisionDelegate->GetPhysicsWorld() : nullptr;
    if (world && world->IsValid(PhysicsBody)) world->SetSide(PhysicsBody, side);
}

// Both positions are set alike, so the jump does not read as a movement. World units go to the
// body unscaled, (250, -40) as (250.0, -40.0), and its angle is kept. Without a body only the
// fields change.
void Box2DComponent::InitPosition(Vector2Int position) {
    PrevPosition = position;
    Position = position;
    engine::PhysicsWorld* world = _collisionDelegate ? _collisionDelegate->GetPhysicsWorld() : nullptr;
    if (world && world->IsValid(PhysicsBody))
        world->SetTransform(PhysicsBody, {static_cast<float>(position.x), static_cast<float>(position.y)},
                            world->Angle(PhysicsBody));
}

// Resets the motion state only; the body handle, shape list and delegate are left to Reuse.
void Box2DComponent::OnAdd() {
    Position = {};
    PrevPosition = {};
    Angle = 0;
    _isSyncTransform = true;
    _isSyncAngle = true;
    _isAutoSleeping = true;
    _angleCache = {};
}

// Forgets the body, shapes and delegate without removing anything from the physics world or
// releasing tags; afterwards RemoveCollider no longer finds those shapes.
void Box2DComponent::Reuse() {
    EntityComponentOf::Reuse();
    PhysicsBody = {};
    Direction = DIRECTION_TYPE::RIGHT;
    _collisionDelegate = nullptr;
    _shapes.clear();
    OnAdd();
}
