// RenderSystem: the two placement passes.
#include "world/view/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/loop/Clock.h"
#include "engine/scene/Transform.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/TickController.h"
#include "world/entity/TransformComponent.h"
#include "world/view/RenderComponent.h"
#include "world/view/UnitConversion.h"

namespace {
/// The render clock in whole microseconds, so spans between two readings count exactly as a time span does.
int64_t NowMicros(EcsContexts& contexts) { return std::llround(contexts.Services().RenderClock().NowSeconds() * 1e6); }
} // namespace

void RenderSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    // Without this reading the first Execute would measure from 0 and pass the clock's whole value
    // on as elapsed time.
    _prevTime = NowMicros(contexts);
    _isInterpolate = false;
}

bool RenderSystem::Due(const TransformComponent& transform) const {
    if (_isInterpolate && !transform.IsInterpolate()) return false;
    if (transform.Static() && transform.IsInitialize()) return false;
    return _isInterpolate || transform.IsTranslate();
}

// Inside the pass's loop: most entities move every tick, and a call for each costs more than the placement.
[[gnu::always_inline]] inline void RenderSystem::Place(RenderComponent& render, TransformComponent& transform,
                                                      int32_t elapsedMilliseconds) {
    if (_isInterpolate) {
        const engine::Vector3 cur = Extensions::ToUnit(transform.Position());
        const engine::Vector3 prev = Extensions::ToUnit(transform.PrevPosition());
        const int64_t accumulated = int64_t{render.DeltaTime} + elapsedMilliseconds;
        render.DeltaTime = static_cast<int32_t>(std::min<int64_t>(accumulated, std::numeric_limits<int32_t>::max()));
        const float f = static_cast<float>(render.DeltaTime) * 0.001f / _frameRate;
        const engine::Vector3 p = f > 1 ? cur : prev + (cur - prev) * f;
        render.SetPosition(p + transform.RenderOffset());
        render.SetPivotPosition(p);
    } else {
        const engine::Vector3 p =
            Extensions::ToUnit(transform.IsInterpolate() ? transform.PrevPosition() : transform.Position());
        render.SetPosition(p + transform.RenderOffset());
        render.SetPivotPosition(p);
        render.SetDeltaTime(0);
    }
    transform.SetIsTranslate(false);
    if (transform.IsRotate()) {
        transform.SetIsRotate(false);
        render.SetAngle(transform.Direction(), transform.Angle());
    }
    if (transform.IsScale()) {
        if (engine::Transform* scene = render.ThisTransform.Get())
            scene->SetLocalScale({transform.Scale().x, transform.Scale().y, 0});
        transform.SetIsScale(false);
    }
    if (!transform.IsInitialize()) {
        transform.SetIsInitialize(true);
        // The first placement shows the object where it stands, without the render offset.
        const engine::Vector3 pivot = render.PivotPosition;
        render.SetPosition(transform.Position());
        render.SetPivotPosition(pivot);
    }
}

void RenderSystem::Execute(const std::vector<Entity*>& entities) {
    const int64_t now = NowMicros(GetContexts());
    // The span's whole milliseconds, truncated toward zero (and kept in range after a very long stall).
    const int32_t elapsed = static_cast<int32_t>(
        std::clamp<int64_t>((now - _prevTime) / 1000, 0, std::numeric_limits<int32_t>::max()));
    const TickController* ticks = TickController::Running();
    _frameRate = ticks ? ticks->FrameRate() : 1.0f / static_cast<float>(TickController::BaseFPS);
    if (&entities != &GetEntities()) {
        for (size_t i = 0; i < entities.size(); ++i) Render(*entities[i], elapsed);
    } else if (_isInterpolate) {
        // Whatever the pass would place is among these; the rest of the list is not read at all.
        for (Entity* entity : _interpolating) Render(*entity, elapsed);
    } else {
        PlaceMoved(entities, elapsed);
    }
    _prevTime = now;
}

void RenderSystem::PlaceMoved(const std::vector<Entity*>& entities, int32_t elapsed) {
    _interpolating.clear();
    for (size_t i = 0; i < entities.size() && i < _rows.size(); ++i) {
        // The components listed are the ones in their slots; the entity is asked only should that ever not hold.
        const RenderPlaced placed = _rows[i];
        Entity* entity = entities[i];
        if (!placed.transform || placed.transform->GetEntity() != entity) {
            _interpolating.push_back(entity);
            Render(*entity, elapsed);
            continue;
        }
        if (placed.transform->IsInterpolate()) _interpolating.push_back(entity);
        // An entity with nothing to place is left before its render component is read.
        if (!Due(*placed.transform)) continue;
        if (placed.render && placed.render->GetEntity() == entity)
            Place(*placed.render, *placed.transform, elapsed);
        else
            Render(*entity, elapsed);
    }
}

void RenderSystem::OnAddEntity(Entity& entity) {
    RowListSystem::OnAddEntity(entity);
    _interpolating.push_back(&entity);
}

void RenderSystem::OnRemoveEntity(Entity& entity) {
    RowListSystem::OnRemoveEntity(entity);
    std::erase(_interpolating, &entity);
}

void RenderSystem::Reserve(size_t entities) {
    RowListSystem::Reserve(entities);
    _interpolating.reserve(entities);
}

RenderPlaced RenderSystem::MakeRow(Entity& entity) {
    return {entity.GetComponent<RenderComponent>(), entity.GetComponent<TransformComponent>()};
}

void RenderSystem::Render(Entity& entity, int32_t elapsedMilliseconds) {
    auto* render = entity.GetComponent<RenderComponent>();
    auto* transform = entity.GetComponent<TransformComponent>();
    if (render && transform && Due(*transform)) Place(*render, *transform, elapsedMilliseconds);
}
