// Parent-chain transforms: scale, then rotate about z, x and y, then translate.
#include "engine/scene/Transform.h"

#include <cmath>
#include <typeinfo>
#include <utility>

#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Euler angles turn a point about z first, then x, then y (so a half turn about y mirrors x, which is how a
// character faces left). An angle of 0 leaves the point exactly as it is.
void RotateZ(Vector3& p, float degrees) {
    if (degrees == 0) return;
    const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}
void RotateX(Vector3& p, float degrees) {
    if (degrees == 0) return;
    const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    p = {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
}
void RotateY(Vector3& p, float degrees) {
    if (degrees == 0) return;
    const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    p = {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}

Vector3 Apply(const Transform& t, Vector3 p) {
    Vector3 r = Vector3::Scale(p, t.LocalScale());
    const Vector3 e = t.LocalEulerAngles();
    RotateZ(r, e.z);
    RotateX(r, e.x);
    RotateY(r, e.y);
    return r + t.LocalPosition();
}

Vector3 Unapply(const Transform& t, Vector3 p) {
    Vector3 r = p - t.LocalPosition();
    const Vector3 e = t.LocalEulerAngles();
    RotateY(r, -e.y);
    RotateX(r, -e.x);
    RotateZ(r, -e.z);
    Vector3 s = t.LocalScale();
    return {s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, s.z != 0 ? r.z / s.z : 0};
}
} // namespace

Transform::~Transform() {
    if (_hold) _hold->LetGo();
}

bool Transform::PlaceAndHold(Vector3 world, PlaceHold& hold) {
    SetPosition(world);
    // A placement under a chain that leaves points as they are writes the very point, so the held position is
    // written as it stands however late it is taken back; a transform that hears its changes is told at once.
    if ((_above != Above::ROOT && _above != Above::IDENTITY) || _heard != Heard::NO) return false;
    _hold = &hold;
    return true;
}

void Transform::TakeBackHeldPlace() const {
    PlaceHold* hold = std::exchange(_hold, nullptr);
    // Taken back from reads as well: a transform is never a const object, only seen through const ones.
    const_cast<Transform*>(this)->SetLocalPosition(hold->LetGo());
}

bool Transform::ChainIsIdentity() const {
    TakeBackPlace();
    if (_chain == Chain::UNKNOWN) {
        // A +0 translation subtracts to the very point; a -0 one would turn -0 into +0 on the way back.
        const auto zero = [](float v) { return v == 0 && !std::signbit(v); };
        const bool here = zero(_localPosition.x) && zero(_localPosition.y) && zero(_localPosition.z) &&
                          _localEuler.x == 0 && _localEuler.y == 0 && _localEuler.z == 0 && _localScale.x == 1 &&
                          _localScale.y == 1 && _localScale.z == 1;
        // What is above is read even when this transform moves points itself: a known state must imply known
        // ancestors, or a later change above would not reach this state and a mark taken of it would still hold.
        const bool stillAbove = AboveState() != Above::MOVES;
        _chain = here && stillAbove ? Chain::IDENTITY : Chain::MOVES;
    }
    return _chain == Chain::IDENTITY;
}

Transform::Above Transform::AboveState() const {
    if (_above == Above::UNKNOWN) {
        const Transform* parent = Parent();
        _above = !parent ? Above::ROOT : parent->ChainIsIdentity() ? Above::IDENTITY : Above::MOVES;
    }
    return _above;
}

void Transform::ForgetKnownChain() {
    _chain = Chain::UNKNOWN;
    ++_forgets;
    for (const auto& child : Owner().Children()) {
        Transform& t = child->GetTransform();
        // A child's held position was taken under what stood above it then.
        t.TakeBackPlace();
        t._above = Above::UNKNOWN;
        t.ForgetChain();
    }
}

void Transform::TellChanged() {
    // Asked once the object is whole (nothing changes a transform while it is being made), so the type is its own.
    if (_heard == Heard::UNKNOWN) _heard = typeid(*this) == typeid(Transform) ? Heard::NO : Heard::YES;
    if (_heard == Heard::YES) OnTransformChanged();
}

uint32_t Transform::PlaceMark() const {
    (void)ChainIsIdentity();
    return _forgets;
}

Transform* Transform::Parent() const {
    TakeBackPlace();
    SceneObject* p = Owner().Parent();
    return p ? &p->GetTransform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Adding the +0 translations once turns a -0 into +0, exactly as the walk would.
    if (ChainIsIdentity()) return local + Vector3{};
    Vector3 p = Apply(*this, local);
    for (Transform* t = Parent(); t; t = t->Parent()) p = Apply(*t, p);
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    if (ChainIsIdentity()) return world;
    Vector3 p = world;
    if (Transform* parent = Parent()) p = parent->InverseTransformPoint(p);
    return Unapply(*this, p);
}

Vector3 Transform::Position() const {
    TakeBackPlace();
    switch (AboveState()) {
    case Above::ROOT: return _localPosition;
    case Above::IDENTITY: return _localPosition + Vector3{}; // as the parent's TransformPoint gives it
    default: return Parent()->TransformPoint(_localPosition);
    }
}

void Transform::SetPositionThroughChain(Vector3 world) {
    SetLocalPosition(AboveState() == Above::MOVES ? Parent()->InverseTransformPoint(world) : world);
}

Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    if (AboveState() != Above::MOVES) return s;
    for (Transform* t = Parent(); t; t = t->Parent()) s = Vector3::Scale(s, t->LocalScale());
    return s;
}

} // namespace engine
