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

/// A span's total milliseconds (as a time span counts them) times 0.001; nothing after a gap of over a second.
float TickDelta(double elapsedSeconds) {
    return elapsedSeconds > 1.0 ? 0.0f : static_cast<float>(elapsedSeconds * 1000.0 * 0.001);
}

// Inside the pass's loop: a call for each skeleton cost about as much as the quiet step it makes.
[[gnu::always_inline]] inline void Tick(SpineComponent* spine, float delta) {
    SkeletonController* controller = spine ? spine->Skeleton() : nullptr;
    if (!controller) return;
    controller->OnFrameMove(delta, true);
    controller->UpdateMesh();
}

} // namespace

void SpineAnimationSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    _prevTime = NowMicros(contexts);
}

SpineComponent* SpineAnimationSystem::MakeRow(Entity& entity) { return entity.GetComponent<SpineComponent>(); }

void SpineAnimationSystem::Execute(const std::vector<Entity*>& entities) {
    const int64_t now = NowMicros(GetContexts());
    const double elapsed = static_cast<double>(now - _prevTime) * 1e-6;
    if (&entities != &GetEntities()) {
        for (Entity* entity : entities) Animate(*entity, elapsed);
        _prevTime = now;
        return;
    }
    const float delta = TickDelta(elapsed);
    const size_t n = _rows.size();
    for (size_t i = 0; i < n && i < _rows.size(); ++i) {
        // A component listed is the one in its slot; the entity is asked only should that ever not hold. Nothing
        // is asked for ahead: a stage's skeletons stay in the cache from one tick to the next, and asking for each
        // one's lines cost more than waiting for them did.
        SpineComponent* spine = _rows[i];
        Tick(spine && spine->GetEntity() == entities[i] ? spine : entities[i]->GetComponent<SpineComponent>(), delta);
    }
    _prevTime = now;
}

void SpineAnimationSystem::Animate(Entity& entity, double elapsedSeconds) {
    Tick(entity.GetComponent<SpineComponent>(), TickDelta(elapsedSeconds));
}
