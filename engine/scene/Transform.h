// Transform: position, rotation and scale of a scene object relative to its parent.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// Every SceneObject has exactly one. Euler angles turn about z, then x, then y: a 2D scene turns about z, and a
/// half turn about y mirrors x (a character facing left).
class Transform : public Component {
public:
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) { _localPosition = p; OnTransformChanged(); }
    Vector3 LocalEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vector3 e) { _localEuler = e; OnTransformChanged(); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) { _localScale = s; OnTransformChanged(); }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Vector3 LossyScale() const;
    /// Local point of this transform to world space.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* Parent() const;

protected:
    bool WantsFrameCalls() const override { return false; }
    /// Layout-aware transforms (rect transforms) hear of changes here.
    virtual void OnTransformChanged() {}

private:
    Vector3 _localPosition{};
    Vector3 _localEuler{};
    Vector3 _localScale{1, 1, 1};
};

} // namespace engine
