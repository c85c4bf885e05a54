// SpineAnimationSystem: the per-tick skeleton step.
#include "world/view/SpineAnimationSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Clock.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"

namespace {
/// The animation clock in whole microseconds, so spans between two readings count exactly as a time span does.
int64_t NowMicros(EcsContexts& contexts) {
    return std::llround(contexts.Services().AnimationClock().NowSeconds() * 1e6);
}

// Each entity, component, liveness record, controller, skeleton and state sit in memory of their own, one pointer
// leading to the next. The walk ahead asks for them in stages, each stage reading only what an earlier one already
// asked for, so that it does not wait on memory itself. It only reads; the controller is looked up afresh at its
// turn, as a callback of an earlier one may have changed it.
constexpr size_t EntityAhead = 8;
constexpr size_t ComponentAhead = 6;
constexpr size_t ControllerAhead = 4;
constexpr size_t StateAhead = 2;

/// The entity's first lines (at most four), where its component slots are.
void WarmEntity(const Entity* entity) {
    constexpr size_t Line = 64;
    const auto* bytes = reinterpret_cast<const char*>(entity);
    for (size_t offset = 0; offset < std::min<size_t>(sizeof(Entity), 4 * Line); offset += Line)
        __builtin_prefetch(bytes + offset);
}
void WarmComponent(const Entity& entity) { __builtin_prefetch(entity.GetComponent<SpineComponent>()); }
void WarmController(const Entity& entity) {
    if (const auto* spine = entity.GetComponent<SpineComponent>()) spine->WarmSkeleton();
}
void WarmState(const Entity& entity) {
    if (const auto* spine = entity.GetComponent<SpineComponent>())
        if (const SkeletonController* controller = spine->Skeleton()) {
            __builtin_prefetch(controller->Skeleton());
            __builtin_prefetch(controller->AnimationState());
        }
}

} // namespace

void SpineAnimationSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    _prevTime = NowMicros(contexts);
}

void SpineAnimationSystem::Execute(const std::vector<Entity*>& entities) {
    const int64_t now = NowMicros(GetContexts());
    const double elapsed = static_cast<double>(now - _prevTime) * 1e-6;
    const size_t n = entities.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + EntityAhead < n) WarmEntity(entities[i + EntityAhead]);
        if (i + ComponentAhead < n) WarmComponent(*entities[i + ComponentAhead]);
        if (i + ControllerAhead < n) WarmController(*entities[i + ControllerAhead]);
        if (i + StateAhead < n) WarmState(*entities[i + StateAhead]);
        Animate(*entities[i], elapsed);
    }
    _prevTime = now;
}

void SpineAnimationSystem::Animate(Entity& entity, double elapsedSeconds) {
    auto* spine = entity.GetComponent<SpineComponent>();
    SkeletonController* controller = spine ? spine->Skeleton() : nullptr;
    if (!controller) return;
    // A span's total milliseconds (as a time span counts them) times 0.001.
    const float delta = elapsedSeconds > 1.0 ? 0.0f : static_cast<float>(elapsedSeconds * 1000.0 * 0.001);
    controller->OnFrameMove(delta, true);
    controller->UpdateMesh();
}
