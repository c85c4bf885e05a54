// RenderComponent: the scene object an entity is drawn as, and where the render pass last put it.
#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/PlaceHold.h"
#include "engine/scene/Transform.h"
#include "world/ecs/EntityComponent.h"
#include "world/entity/ActorTypes.h"
#include "world/math/Vector2Int.h"

namespace engine {
class Component;
class SceneObject;
} // namespace engine

/// Pooled. The creator sets the scene object's transform and renderer (and, for visual-effect items, the object
/// itself); the scene object belongs to its spawn pool, the component only refers to it. Positions are in scene
/// units. Gameplay reads the placed position back (damage numbers, launch points), so every placement is exact.
/// Most objects move every tick and are read far less often: the component keeps the latest placement of such an
/// object in Position, and the scene transform takes it back when it is read (see engine::PlaceHold), so a
/// placement writes this component alone.
class RenderComponent : public EntityComponentOf<EntityComponentIds::Render>, private engine::PlaceHold {
public:
    RenderComponent() = default;
    RenderComponent(const RenderComponent&) = delete;
    RenderComponent& operator=(const RenderComponent&) = delete;
    /// The transform takes its last placement back.
    ~RenderComponent();

    /// The entity's scene object; set by visual-effect items, left empty by actors.
    engine::Ref<engine::SceneObject> GameInstance;
    /// The transform every placement writes to.
    engine::Ref<engine::Transform> ThisTransform;
    /// The object's renderer, or none.
    engine::Ref<engine::Component> Renderer;
    /// Where the object was last placed (render offset included).
    engine::Vector3 Position;
    /// The same place without the render offset; the camera follows its x.
    engine::Vector3 PivotPosition;
    /// Facing and angle (degrees, about the view axis) last applied.
    DIRECTION_TYPE Direction = DIRECTION_TYPE::RIGHT;
    float Angle = 0;
    /// The object never mirrors: its facing is ignored.
    bool IsText = false;
    /// Real milliseconds accumulated since the last placement by a tick pass.
    int32_t DeltaTime = 0;

    void SetGameInstance(engine::SceneObject* instance);
    void SetThisTransform(engine::Transform* transform);
    void SetRenderer(engine::Component* renderer);
    /// Position = p and the scene transform's position = p (as its next read sees it).
    void SetPosition(engine::Vector3 p) {
        Position = p;
        if (_placeHeld) return;
        if (engine::Transform* transform = ThisTransform.Get()) {
            if (transform->PlaceAndHold(p, *this)) _placeHeld = transform;
        }
    }
    /// The same with the scene point of a world position.
    void SetPosition(Vector2Int p);
    /// Stores the pivot only.
    void SetPivotPosition(engine::Vector3 p) { PivotPosition = p; }
    /// Stores both and turns the transform: Euler (0, 0 or 180, angle); a text keeps (0, 0, angle) and reads RIGHT.
    void SetAngle(DIRECTION_TYPE direction, float angle);
    /// Enables or disables the renderer when there is one.
    void SetRenderEnable(bool enable);
    /// There is a renderer and it is enabled.
    bool RenderEnable() const;
    void SetDeltaTime(int32_t deltaTime) { DeltaTime = deltaTime; }
    void SetIsText(bool isText) { IsText = isText; }

    /// Not a text; no time accumulated.
    void OnAdd() override;
    /// Re-enables the renderer, so pooled scene objects go back enabled.
    void OnRemove() override;
    /// Every field back to its default; the references are dropped.
    void Reuse() override;

private:
    engine::Vector3 LetGo() override;
    /// The transform takes back the placement held for it, if any.
    void GiveBackPlace() {
        if (_placeHeld) _placeHeld->TakeBackPlace();
    }

    /// The transform whose latest placement is Position, or none; it tells this component as it takes it back or
    /// is destroyed, so it is alive while this is set.
    engine::Transform* _placeHeld = nullptr;
};
