// BattleTargetSearchSystem: gives searching actors a detection circle and collects the enemies it touches (system
// slot BattleTargetSearch).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "world/entity/ActorTypes.h"
#include "world/ecs/ReactiveSystem.h"

class BattleTargetComponent;
class BattleTargetSearchComponent;
class Box2DComponent;
class DetectCollisionEvent;

/// Triggered by BattleTarget and BattleTargetSearch. An actor joining gets a DETECT circle of its basic attack's
/// reach at (0, 150) on its body; the enemies the circle touches (players, monsters, bosses and props of its
/// target team) become its attack targets, and at the next pass its search component is removed, which switches
/// the circle off until the actor's next search. Since the physics step runs late in a tick, targets found in tick
/// t are attacked in t + 1.
class BattleTargetSearchSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::BattleTargetSearch;
    /// Offset of the detection circle from the actor's position.
    static constexpr int32_t DetectOffsetY = 150;

    EntitySystemIds GetSystemId() const override { return SystemId; }

    void Initialize(EcsContexts& contexts) override;
    void Clear() override;
    /// Ends the search of every actor that found targets since the last pass.
    void ExecuteOnce() override;
    void OnAddEntity(Entity& entity) override;
    void OnRemoveEntity(Entity& entity) override;
    void OnDetectCollision(DetectCollisionEvent& ev);

private:
    /// The actor's kept circle switched on when it fits this search, else a new one made (and kept) in its place.
    static engine::ShapeId SwitchOnCircle(Box2DComponent& body, BattleTargetComponent& target, ENTITY_TYPE own,
                                          const BattleTargetSearchComponent& search);

    std::vector<uint32_t> _removeTargetSearchGuids;
};
