// SpineAnimationSystem: the per-tick skeleton step.
#include "world/view/SpineAnimationSystem.h"

#include <cmath>

#include "engine/loop/Clock.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameManager.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"

namespace {
/// The animation clock in whole microseconds, so spans between two readings count exactly as a time span does.
int64_t NowMicros() { return std::llround(GameManager::Instance().AnimationClock().NowSeconds() * 1e6); }
/// Asks for the entity's controller, skeleton and state ahead of their use; only reads.
void Warm(const Entity& entity) {
    if (const auto* spine = entity.GetComponent<SpineComponent>())
        if (const SkeletonController* controller = spine->Skeleton()) {
            __builtin_prefetch(controller->Skeleton());
            __builtin_prefetch(controller->AnimationState());
        }
}

} // namespace

void SpineAnimationSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    _prevTime = NowMicros();
}

void SpineAnimationSystem::Execute(const std::vector<Entity*>& entities) {
    const int64_t now = NowMicros();
    const double elapsed = static_cast<double>(now - _prevTime) * 1e-6;
    // Each entity, component, controller, skeleton and state sit in memory of their own: walking an entity a few
    // turns before its own lets those loads overlap the animating of the ones before it. The walk only reads, and
    // the controller is looked up afresh at its turn, as a callback of an earlier one may have changed it.
    constexpr size_t Ahead = 4;
    for (size_t i = 0; i < Ahead && i < entities.size(); ++i) Warm(*entities[i]);
    for (size_t i = 0; i < entities.size(); ++i) {
        if (i + Ahead < entities.size()) Warm(*entities[i + Ahead]);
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
