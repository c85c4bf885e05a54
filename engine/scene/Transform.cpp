// Parent-chain transforms: scale, then rotate about z, then translate.
#include "engine/scene/Transform.h"

#include <cmath>

#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

Vector3 Apply(const Transform& t, Vector3 p) {
    Vector3 s = Vector3::Scale(p, t.LocalScale());
    float a = t.LocalEulerAngles().z * kDegToRad;
    float c = std::cos(a), sn = std::sin(a);
    Vector3 r{s.x * c - s.y * sn, s.x * sn + s.y * c, s.z};
    return r + t.LocalPosition();
}

Vector3 Unapply(const Transform& t, Vector3 p) {
    Vector3 d = p - t.LocalPosition();
    float a = -t.LocalEulerAngles().z * kDegToRad;
    float c = std::cos(a), sn = std::sin(a);
    Vector3 r{d.x * c - d.y * sn, d.x * sn + d.y * c, d.z};
    Vector3 s = t.LocalScale();
    return {s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, s.z != 0 ? r.z / s.z : 0};
}
} // namespace

Transform* Transform::Parent() const {
    SceneObject* p = Owner().Parent();
    return p ? &p->GetTransform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = Apply(*this, local);
    for (Transform* t = Parent(); t; t = t->Parent()) p = Apply(*t, p);
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = world;
    if (Transform* parent = Parent()) p = parent->InverseTransformPoint(p);
    return Unapply(*this, p);
}

Vector3 Transform::Position() const {
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 world) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    for (Transform* t = Parent(); t; t = t->Parent()) s = Vector3::Scale(s, t->LocalScale());
    return s;
}

} // namespace engine
