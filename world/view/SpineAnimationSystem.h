// SpineAnimationSystem: advances the skeletons of rendered entities once per tick and rebuilds their meshes
// (system slot SpineAnimation).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "world/ecs/RowListSystem.h"

class SkeletonController;
class SpineComponent;

/// A listed entity as the skeleton pass walks it: its skeleton component, and where its quiet ticks are kept.
struct SpineRow {
    SpineComponent* spine;
    uint32_t ticks;
};

/// Animations advance by the real time between two executions (the driver's animation clock), scaled by each
/// controller's speed, while each controller's frame counter advances by one per execution. A gap of more than one
/// second advances animations by nothing.
///
/// Most ticks of most skeletons report nothing. After a tick, a skeleton whose next tick would be such a one is
/// held (engine::PoseHold): its ticks are then taken in a dense row of the pass's own, and neither its component,
/// controller, state, track entry nor skeleton is read until a tick would report something, or anything else
/// reads or changes them, which gives the ticks back first.
class SpineAnimationSystem : public RowListSystem<SpineRow> {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::SpineAnimation;
    /// Whatever is held is given back.
    ~SpineAnimationSystem() override;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// The base set-up, then the clock starts now.
    void Initialize(EcsContexts& contexts) override;
    void Execute(const std::vector<Entity*>& entities) override;
    /// One tick of one entity's controller, then its mesh is rebuilt (also when nothing advanced).
    void Animate(Entity& entity, double elapsedSeconds);
    void OnAddEntity(Entity& entity) override;
    void OnRemoveEntity(Entity& entity) override;
    void Reserve(size_t entities) override;

private:
    /// The ticks of one listed skeleton taken while each is quiet, with what they read.
    struct alignas(64) HeldTicks final : engine::PoseHold {
        engine::QuietStep step;
        /// The controller's playback factor.
        float speed = 1;
        /// Ticks taken since the hold began.
        uint32_t count = 0;
        bool held = false;
        SkeletonController* controller = nullptr;
        void GiveBack() override;
    };

    /// Animation clock reading of the last execution, in microseconds.
    int64_t _prevTime = 0;
    /// Joins and leaves of the list so far: a tick that saw none may hold its skeleton.
    uint64_t _listChanges = 0;
    /// Rows of quiet ticks, one for each listed entity, and those free. The held objects point into them, so the
    /// rows move only with nothing held.
    std::vector<HeldTicks> _held;
    std::vector<uint32_t> _freeHeld;

    /// A listed entity's skeleton component and a free row of quiet ticks.
    SpineRow MakeRow(Entity& entity) override;
    void GiveBackAll();
};
