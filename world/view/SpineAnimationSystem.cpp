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

// Inside the pass's loop: a call for each skeleton cost about as much as the step it makes.
[[gnu::always_inline]] inline SkeletonController* Tick(SpineComponent* spine, float delta) {
    SkeletonController* controller = spine ? spine->Skeleton() : nullptr;
    if (!controller) return nullptr;
    controller->OnFrameMove(delta, true);
    controller->UpdateMesh();
    return controller;
}

} // namespace

SpineAnimationSystem::~SpineAnimationSystem() { GiveBackAll(); }

void SpineAnimationSystem::HeldTicks::GiveBack() {
    held = false;
    const uint32_t taken = count;
    count = 0;
    controller->GiveBack(step, taken);
}

void SpineAnimationSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    _prevTime = NowMicros(contexts);
}

SpineRow SpineAnimationSystem::MakeRow(Entity& entity) {
    uint32_t at;
    if (!_freeHeld.empty()) {
        at = _freeHeld.back();
        _freeHeld.pop_back();
    } else {
        if (_held.size() == _held.capacity()) GiveBackAll();
        at = static_cast<uint32_t>(_held.size());
        _held.emplace_back();
        _freeHeld.reserve(_held.capacity());
    }
    return {entity.GetComponent<SpineComponent>(), at};
}

void SpineAnimationSystem::OnAddEntity(Entity& entity) {
    ++_listChanges;
    RowListSystem::OnAddEntity(entity);
}

void SpineAnimationSystem::OnRemoveEntity(Entity& entity) {
    ++_listChanges;
    const size_t at = RemoveFromList(entity);
    if (at >= _rows.size()) return;
    const uint32_t ticks = _rows[at].ticks;
    if (_held[ticks].held) _held[ticks].GiveBack();
    _freeHeld.push_back(ticks);
    _rows.erase(_rows.begin() + static_cast<std::ptrdiff_t>(at));
}

void SpineAnimationSystem::Reserve(size_t entities) {
    RowListSystem::Reserve(entities);
    if (entities > _held.capacity()) {
        GiveBackAll();
        _held.reserve(entities);
    }
    _freeHeld.reserve(_held.capacity());
}

void SpineAnimationSystem::GiveBackAll() {
    for (HeldTicks& held : _held)
        if (held.held) held.GiveBack();
}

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
        const SpineRow row = _rows[i];
        if (HeldTicks& held = _held[row.ticks]; held.held) {
            // The controller's speed applied as its tick applies it.
            if (held.step.Step(held.speed * delta)) [[likely]] {
                ++held.count;
                continue;
            }
            held.GiveBack();
        }
        // A component listed is the one in its slot; the entity is asked only should that ever not hold.
        SpineComponent* spine = row.spine;
        const uint64_t changes = _listChanges;
        SkeletonController* controller =
            Tick(spine && spine->GetEntity() == entities[i] ? spine : entities[i]->GetComponent<SpineComponent>(),
                 delta);
        // A tick whose callbacks changed the list may have taken this entity out: its row is then not taken.
        if (!controller || changes != _listChanges) continue;
        HeldTicks& held = _held[row.ticks];
        if (controller->Hold(held, held.step, held.speed)) {
            held.held = true;
            held.count = 0;
            held.controller = controller;
        }
    }
    _prevTime = now;
}

void SpineAnimationSystem::Animate(Entity& entity, double elapsedSeconds) {
    Tick(entity.GetComponent<SpineComponent>(), TickDelta(elapsedSeconds));
}
