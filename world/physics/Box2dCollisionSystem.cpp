// Box2dCollisionSystem: body life, the per-tick sync and step, and the begin and end rules.
#include "world/physics/Box2dCollisionSystem.h"

#include <bit>

#include "core/math/CustomMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/entity/TransformComponent.h"
#include "world/events/CollisionEvents.h"
#include "world/physics/Box2DComponent.h"
#include "world/physics/TeamComponent.h"

namespace {
constexpr float kDegreeToRadian = 0.017453292f;

engine::Vector2 ToVector(Vector2Int p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// Compares representations, not values: a NaN angle equals itself, so it still hits the cache,
// while 0.0 and -0.0 count as different and cost one more rounding.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
} // namespace

// The cache holds one entry, replaced whenever the facing or the raw angle changes, so the three
// stored inputs and results must be written together.
float Box2DComponent::AngleCache::Degrees(DIRECTION_TYPE direction, float transformAngle) {
    if (!_hasDegrees || _direction != direction || !SameBits(_transformAngle, transformAngle)) {
        // Every facing but RIGHT is mirrored. For example, 12.3 facing left becomes -12.3, then
        // -12 after both roundings, and -12 is what the body's Angle shows.
        const float angle = direction == DIRECTION_TYPE::RIGHT ? transformAngle : -transformAngle;
        _degrees = static_cast<float>(CustomMath::RoundToInt(CustomMath::RoundDetailToSecondDecimalPoint(angle)));
        _direction = direction;
        _transformAngle = transformAngle;
        _hasDegrees = true;
    }
    return _degrees;
}

float Box2DComponent::AngleCache::Radians(float degrees) {
    if (!_hasRadians || !SameBits(_radiansOf, degrees)) {
        // For example, 90 degrees times the factor is about 1.570796, stored as 1.5708. The key is
        // the rounded degree value, so small transform changes that round to the same degree reuse
        // this result.
        _radians = CustomMath::RoundDetailToFourthDecimalPoint(degrees * kDegreeToRadian);
        _radiansOf = degrees;
        _hasRadians = true;
    }
    return _radians;
}

Box2dCollisionSystem::Box2dCollisionSystem() = default;
Box2dCollisionSystem::~Box2dCollisionSystem() = default;

void Box2dCollisionSystem::Initialize(EcsContexts& contexts) {
    // The world comes first: the reactive set-up hands over the entities that already have bodies to make.
    _physicsWorld = std::make_unique<engine::PhysicsWorld>();
    _physicsWorld->SetEndListener(this);
    ReactiveSystem::Initialize(contexts);
}

// Either pointer may be null here; Sync skips such a row instead of reading through it.
SyncedBody Box2dCollisionSystem::MakeRow(Entity& entity) {
    return {entity.GetComponent<Box2DComponent>(), entity.GetComponent<TransformComponent>()};
}

void Box2dCollisionSystem::OnAddEntity(Entity& entity) {
    RowListSystem::OnAddEntity(entity);
    auto* component = entity.GetComponent<Box2DComponent>();
    auto* transform = entity.GetComponent<TransformComponent>();
    if (!component || !transform || !_physicsWorld) return;
    engine::BodyDef def;
    def.userData = entity.Guid();
    def.position = ToVector(transform->Position());
    // A team set before the body was made; later changes reach the body through the team itself.
    if (const auto* team = entity.GetComponent<TeamComponent>()) def.side = Box2DComponent::TeamSide(team->Team);
    component->PhysicsBody = _physicsWorld->CreateBody(def);
    component->_collisionDelegate = this;
    // Needs PhysicsBody set above, since it places the body. It also makes the previous and
    // current positions equal, so the first tick does not look like a jump from (0, 0).
    component->InitPosition(transform->Position());
}

void Box2dCollisionSystem::OnRemoveEntity(Entity& entity) {
    if (auto* component = entity.GetComponent<Box2DComponent>()) RemoveBody(*component);
    RowListSystem::OnRemoveEntity(entity);
}

// Can be called again on the same component: the id is null and the shape list empty after the
// first time. Clearing the list matters, because releasing a tag twice would put it in the free
// list twice and let two shapes share it.
void Box2dCollisionSystem::RemoveBody(Box2DComponent& component) {
    if (_physicsWorld && _physicsWorld->IsValid(component.PhysicsBody))
        _physicsWorld->RemoveBody(component.PhysicsBody);
    for (auto& [shape, tag] : component._shapes) ReleaseTag(tag);
    component._shapes.clear();
    component.PhysicsBody = {};
    component._collisionDelegate = nullptr;
}

template <class Followers>
inline void Box2dCollisionSystem::Sync(const Followers& world, Box2DComponent* component,
                                       const TransformComponent* transform) {
    if (!component || !transform) return;
    Box2DComponent& body = *component;
    // The component follows its transform only for a body that is there: the world asks for the position after
    // its one look-up.
    world.Follow(
        body.PhysicsBody,
        [&body, transform] {
            if (body._isSyncTransform) {
                // Saved before the overwrite. A body at (3, 0) whose transform is now at (5, 0)
                // ends with previous (3, 0) and current (5, 0). With the position sync off neither
                // changes, and the body is held at its stored Position.
                body.PrevPosition = body.Position;
                body.Position = transform->Position();
                // Nested on purpose of order: the angle flag has an effect only while the position
                // sync is on too.
                if (body._isSyncAngle) {
                    body.Direction = transform->Direction();
                    // The angle callback below reads the Angle written here, so its value is this
                    // tick's only when the position is asked for first.
                    body.Angle = body._angleCache.Degrees(body.Direction, transform->Angle());
                }
            }
            return ToVector(body.Position);
        },
        [&body] { return body._angleCache.Radians(body.Angle); }, body._isAutoSleeping);
}

void Box2dCollisionSystem::Execute(const std::vector<Entity*>& entities) {
    if (!_physicsWorld) return;
    engine::PhysicsWorld& world = *_physicsWorld;
    // A sync moves bodies only, which tells nobody: the list and the bodies stay as they are until the step.
    const engine::PhysicsWorld::FollowPass followers = world.Followers();
    // The test is on the list's address, not its contents. The system's own list takes the
    // prepared rows; any other vector, even an equal copy, looks up both components for each
    // entity.
    if (&entities == &GetEntities()) {
        for (const SyncedBody& synced : _rows) Sync(followers, synced.body, synced.transform);
    } else {
        for (size_t i = 0; i < entities.size(); ++i)
            Sync(followers, entities[i]->GetComponent<Box2DComponent>(),
                 entities[i]->GetComponent<TransformComponent>());
    }
    world.Step();
    // Must follow the step: tags released by observers during its reports become reusable only
    // here.
    ReleaseRetiredTags();
}

void Box2dCollisionSystem::Clear() {
    if (_physicsWorld) {
        // Cleared without reports: nothing observes the end of a world.
        _physicsWorld->Clear();
        // Runs before the base class clears, while the entity list is still filled, so that no
        // component keeps an id or system pointer of the dropped world.
        for (Entity* entity : GetEntities())
            if (auto* component = entity->GetComponent<Box2DComponent>()) {
                // The tags are not released one by one, since their storage is destroyed as a
                // whole below.
                component->_shapes.clear();
                component->PhysicsBody = {};
                component->_collisionDelegate = nullptr;
            }
    }
    _physicsWorld.reset();
    ReactiveSystem::Clear();
    _rows.clear();
    // The retired and free lists only borrow pointers from _tags, so they are emptied before the
    // owner.
    _retiredTags.clear();
    _freeTags.clear();
    _tags.clear();
}

void Box2dCollisionSystem::OnBeginOverlap(engine::PhysicsWorld&, engine::ShapeId own, engine::ShapeId other) {
    OnCollisionEvent(own, other);
}

void Box2dCollisionSystem::OnEndOverlap(engine::PhysicsWorld&, engine::ShapeId first, engine::ShapeId second) {
    OnEndCollisionEvent(first, second);
}

// Returns true on every path, whether or not an event was raised; OnBeginOverlap ignores the
// result.
bool Box2dCollisionSystem::OnCollisionEvent(engine::ShapeId own, engine::ShapeId other) {
    if (!_physicsWorld) return true;
    auto* a = static_cast<ColliderTag*>(_physicsWorld->UserData(own));
    auto* b = static_cast<ColliderTag*>(_physicsWorld->UserData(other));
    if (!a || !b) return true;
    if (a->EntityGuid == b->EntityGuid) return true;
    if (b->Type == COLLIDER_TYPE::DETECT) return true;
    // Every category bit of the other shape must be in the own mask. Category 4 against mask 3
    // leaves 4 and is dropped; against mask 7 it leaves 0 and passes.
    if ((_physicsWorld->Category(other) & ~_physicsWorld->Mask(own)) != 0) return true;
    GameEventManager& bus = GameEventManager::Instance();
    if (a->Type == COLLIDER_TYPE::HIT)
        bus.GetGameEvent<CollisionEvent>().SetEventCollider(a).SetTargetCollider(b).Notify();
    else if (a->Type == COLLIDER_TYPE::DETECT)
        bus.GetGameEvent<DetectCollisionEvent>().SetEventCollider(a).SetTargetCollider(b).Notify();
    return true;
}

void Box2dCollisionSystem::OnEndCollisionEvent(engine::ShapeId first, engine::ShapeId second) {
    if (!_physicsWorld) return;
    auto* a = static_cast<ColliderTag*>(_physicsWorld->UserData(first));
    auto* b = static_cast<ColliderTag*>(_physicsWorld->UserData(second));
    if (!a || !b) return;
    if (a->EntityGuid == b->EntityGuid) return;
    // Unlike the begin rule, a DETECT partner is accepted here when the first shape's tag has
    // IsDetectCollision set. A HIT shape can therefore report leaving a sensing range although it
    // never reported entering it.
    if (!a->IsDetectCollision && b->Type == COLLIDER_TYPE::DETECT) return;
    if ((_physicsWorld->Category(second) & ~_physicsWorld->Mask(first)) != 0) return;
    // Only the first shape is tested and the pair is not tried the other way round, so DETECT
    // first and HIT second raises nothing.
    if (a->Type != COLLIDER_TYPE::HIT) return;
    GameEventManager::Instance().GetGameEvent<EndCollisionEvent>().SetEventCollider(a).SetTargetCollider(b).Notify();
}

void Box2dCollisionSystem::Reserve(size_t entities) {
    RowListSystem::Reserve(entities);
    const size_t shapes = entities * 2;
    if (_physicsWorld) _physicsWorld->Reserve(entities, shapes);
    // Reserves room for pointers only; the tags themselves are still allocated by TakeTag as
    // needed. For 100 entities each list gets 200 places.
    _tags.reserve(shapes);
    _freeTags.reserve(shapes);
    _retiredTags.reserve(shapes);
}

ColliderTag* Box2dCollisionSystem::TakeTag(uint32_t entityGuid, COLLIDER_TYPE type, bool isDetectCollision) {
    ColliderTag* tag;
    if (_freeTags.empty()) {
        // Each tag is its own allocation, so growth of the vector never moves one that a shape's
        // user data points to.
        _tags.push_back(std::make_unique<ColliderTag>());
        tag = _tags.back().get();
    } else {
        // A reused tag is overwritten completely below, so nothing of its former shape remains.
        tag = _freeTags.back();
        _freeTags.pop_back();
    }
    *tag = ColliderTag(entityGuid, type, isDetectCollision);
    return tag;
}

void Box2dCollisionSystem::ReleaseTag(ColliderTag* tag) {
    if (!tag) return;
    // A removal asked during a report is applied by the engine after that report, and its end reports still
    // name this tag.
    if (_physicsWorld && _physicsWorld->IsReporting())
        _retiredTags.push_back(tag);
    else
        _freeTags.push_back(tag);
}

void Box2dCollisionSystem::ReleaseRetiredTags() {
    // During a report the retired tags stay where they are, and a later call hands them over.
    if (_physicsWorld && _physicsWorld->IsReporting()) return;
    _freeTags.insert(_freeTags.end(), _retiredTags.begin(), _retiredTags.end());
    _retiredTags.clear();
}
