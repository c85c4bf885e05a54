// RenderComponent: placing and turning the scene object, and its renderer switch.
#include "world/view/RenderComponent.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "world/view/UnitConversion.h"

// Ties an entity to its scene object, which it places, turns and shows or hides. While a transform
// is held, Position alone has its latest place, so the destructor, a change of transform and Reuse
// first make it take that back. LetGo ends the hold, and the next SetPosition asks for a new one.
void RenderComponent::SetGameInstance(engine::SceneObject* instance) { GameInstance = instance; }
RenderComponent::~RenderComponent() { GiveBackPlace(); }

void RenderComponent::SetThisTransform(engine::Transform* transform) {
    // With the old hold still set, SetPosition would return early and never reach the new
    // transform.
    GiveBackPlace();
    ThisTransform = transform;
}
void RenderComponent::SetRenderer(engine::Component* renderer) { Renderer = renderer; }

void RenderComponent::SetPosition(Vector2Int p) { SetPosition(Extensions::ToUnit(p)); }

void RenderComponent::SetAngle(DIRECTION_TYPE direction, float angle) {
    Direction = direction;
    Angle = angle;
    engine::Transform* transform = ThisTransform.Get();
    if (IsText) {
        // Overrides the facing stored above: left at 30 degrees turns to (0, 0, 30), not (0, 180,
        // 30).
        Direction = DIRECTION_TYPE::RIGHT;
        if (transform) transform->SetLocalEulerAngles({0, 0, angle});
        return;
    }
    // Facing left is a half turn about the vertical axis, which mirrors the object.
    if (transform) transform->SetLocalEulerAngles({0, direction == DIRECTION_TYPE::RIGHT ? 0.0f : 180.0f, angle});
}

void RenderComponent::SetRenderEnable(bool enable) {
    if (engine::Component* renderer = Renderer.Get()) renderer->SetEnabled(enable);
}

bool RenderComponent::RenderEnable() const {
    const engine::Component* renderer = Renderer.Get();
    return renderer && renderer->Enabled();
}

void RenderComponent::OnAdd() {
    IsText = false;
    DeltaTime = 0;
}

void RenderComponent::OnRemove() { SetRenderEnable(true); }

engine::Vector3 RenderComponent::LetGo() {
    _placeHeld = nullptr;
    return Position;
}

void RenderComponent::Reuse() {
    // Must precede the reset of Position, or the held transform would take back zeros.
    GiveBackPlace();
    EntityComponentOf::Reuse();
    GameInstance.Reset();
    ThisTransform.Reset();
    Renderer.Reset();
    Position = {};
    PivotPosition = {};
    Direction = DIRECTION_TYPE::RIGHT;
    Angle = 0;
    IsText = false;
    DeltaTime = 0;
}
