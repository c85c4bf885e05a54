// Rectangle placement: anchored position -> local position, size propagation to children, conversions.
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

namespace {
// Turns anchors, pivot, anchored position and size delta into a local position and a cached
// rectangle, and passes size changes down to child rectangles. The setters call Sync() first, so
// that old values rest on the current parent, then write their fields and call Changed(), which
// runs Recalculate(). That writes the local position with _applying set, which lets
// OnTransformChanged() tell it from an outside move, where FromLocalPosition() derives the
// anchored position instead. A rectangle that differs goes on to NotifyDimensions(), which updates
// the children and then calls the hooks of the UI behaviours.
template <class Fn>
void ForEachUiBehaviour(SceneObject& owner, Fn&& fn) {
    for (size_t i = 0; i < owner.ComponentCount(); ++i) {
        auto* b = dynamic_cast<UiBehaviour*>(owner.ComponentAt(i));
        if (!b || !b->IsActiveAndEnabled()) continue;
        Log::Guarded([&] { return "UI hook of " + owner.Name(); }, [&] { fn(*b); });
    }
}
} // namespace

RectTransform::RectTransform() = default;

RectTransform* RectTransform::ParentRect() const {
    Transform* p = Parent();
    return p ? p->Owner().GetComponent<RectTransform>() : nullptr;
}

// With the empty rectangle the anchors add nothing: the size equals the size delta and the
// anchored position equals the local position.
engine::Rect RectTransform::ParentRectangle() const {
    if (RectTransform* p = ParentRect()) return p->GetRect();
    return {};
}

// The pivot picks a point between the two anchors, which is then mapped into the parent's
// rectangle. With a parent from x -100, 200 wide, anchors 0 and 1 and pivot 0.25, the reference is
// -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference(const engine::Rect& parent) const {
    Vector2 a{_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x, _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y};
    return {parent.x + parent.width * a.x, parent.y + parent.height * a.y};
}

void RectTransform::Sync() const {
    if (!Created() && !_synced) {
        // Not attached yet (inside AddComponent): nothing to compare against.
    }
    const Transform* parent = Parent();
    // Under an unchanged parent only an ancestor can be out of date, so the call just climbs the
    // chain.
    if (_synced && parent == _parentAtCalc) {
        if (auto* pr = ParentRect()) pr->Sync();
        return;
    }
    auto* self = const_cast<RectTransform*>(this);
    if (auto* pr = ParentRect()) pr->Sync();
    // The first sync is not a move, so it calls no parent-change hooks.
    bool moved = _synced;
    // Set before the work below: children and hooks reached from Recalculate() call Sync() on this
    // object again and would otherwise start it over.
    self->_synced = true;
    self->_parentAtCalc = parent;
    // A move under a new parent keeps the local position (as set by the move) and re-derives the anchoring.
    self->FromLocalPosition();
    self->Recalculate();
    if (moved && &Owner().GetTransform() == this) {
        ForEachUiBehaviour(Owner(), [](UiBehaviour& b) {
            b.OnTransformParentChanged();
            b.OnCanvasHierarchyChanged();
        });
        ui::MarkLayoutDirty();
    }
}

// The inverse of the position step in Recalculate(): with the reference at x 100, a local x of 80
// gives an anchored x of -20.
void RectTransform::FromLocalPosition() {
    engine::Rect parent = ParentRectangle();
    Vector3 local = LocalPosition();
    _anchored = Vector2{local.x, local.y} - AnchorReference(parent);
}

// The size is the parent's share between the anchors plus the size delta: parent width 200,
// anchors 0.25 and 0.75 and delta 10 give 110, and pivot 0.5 puts the left edge at -55.
void RectTransform::Recalculate() {
    engine::Rect parent = ParentRectangle();
    Vector2 size{parent.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
                 parent.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
    Vector2 xy = AnchorReference(parent) + _anchored;
    Vector3 local = LocalPosition();
    if (local.x != xy.x || local.y != xy.y) {
        _applying = true;
        SetLocalPosition({xy.x, xy.y, local.z});
        _applying = false;
    }
    engine::Rect r{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    // Children are anchored to this rectangle in local space, so a move without a new rectangle
    // needs no work on them.
    if (r == _rect) return;
    _rect = r;
    NotifyDimensions();
}

void RectTransform::NotifyDimensions() {
    if (&Owner().GetTransform() != this) return;
    SceneObject& owner = Owner();
    // Children first, so a component hearing of its own rectangle's change reads its children's new rectangles.
    // They follow even before this object's creation hooks ran (a canvas sizes its root while its children are
    // still being activated), or they would keep a size computed against the old one.
    for (auto& child : owner.Children()) {
        if (auto* rt = child->GetComponent<RectTransform>()) {
            // Sync() would return early for a child already synced to this parent, so it is
            // recalculated directly from its kept anchored values.
            if (rt->_synced && rt->_parentAtCalc == this) {
                rt->Recalculate();
            } else {
                rt->Sync();
            }
        }
    }
    if (Created()) ForEachUiBehaviour(owner, [](UiBehaviour& b) { b.OnRectTransformDimensionsChange(); });
    ui::MarkLayoutDirty();
}

void RectTransform::Changed(bool) {
    Sync();
    Recalculate();
    // Needed here too, since a move that leaves the rectangle unchanged never reaches
    // NotifyDimensions().
    ui::MarkLayoutDirty();
}

void RectTransform::OnTransformChanged() {
    if (_applying) return;
    if (!_synced || Parent() != _parentAtCalc) {
        Sync();
        return;
    }
    // The rectangle depends on anchors, pivot and size but not on the local position, so only the
    // anchored position is derived again.
    FromLocalPosition();
}

void RectTransform::OnEnable() { ui::MarkLayoutDirty(); }
void RectTransform::OnDisable() { ui::MarkLayoutDirty(); }

void RectTransform::SetAnchorMin(Vector2 v) {
    Sync();
    _anchorMin = v;
    Changed(true);
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Sync();
    _anchorMax = v;
    Changed(true);
}
// One Changed() call for both anchors, so children and hooks don't see a rectangle made from one
// new and one old anchor.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Sync();
    _anchorMin = min;
    _anchorMax = max;
    Changed(true);
}
// The anchored position is kept, so the rectangle shifts around the pivot: at size 100, going from
// pivot 0.5 to 0 moves the left edge from -50 to 0.
void RectTransform::SetPivot(Vector2 v) {
    Sync();
    _pivot = v;
    Changed(true);
}
Vector2 RectTransform::AnchoredPosition() const {
    Sync();
    return _anchored;
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync();
    _anchored = v;
    Changed(false);
}
Vector3 RectTransform::AnchoredPosition3D() const {
    Sync();
    return {_anchored.x, _anchored.y, LocalPosition().z};
}
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    Sync();
    _anchored = {v.x, v.y};
    Vector3 local = LocalPosition();
    if (local.z != v.z) {
        // _anchored already holds the new x and y while the local position still has the old ones;
        // without the flag, OnTransformChanged() would derive _anchored back from those.
        _applying = true;
        SetLocalPosition({local.x, local.y, v.z});
        _applying = false;
    }
    Changed(false);
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    _sizeDelta = v;
    Changed(true);
}

Vector2 RectTransform::OffsetMin() const {
    Sync();
    return _anchored - Vector2::Scale(_sizeDelta, _pivot);
}
void RectTransform::SetOffsetMin(Vector2 v) {
    Sync();
    Vector2 offset = v - (_anchored - Vector2::Scale(_sizeDelta, _pivot));
    _sizeDelta -= offset;
    _anchored += Vector2::Scale(offset, Vector2::One() - _pivot);
    Changed(true);
}
Vector2 RectTransform::OffsetMax() const {
    Sync();
    return _anchored + Vector2::Scale(_sizeDelta, Vector2::One() - _pivot);
}
// The mirror of SetOffsetMin(): the anchored position takes the pivot's share of the growth, which
// keeps the lower-left corner in place.
void RectTransform::SetOffsetMax(Vector2 v) {
    Sync();
    Vector2 offset = v - (_anchored + Vector2::Scale(_sizeDelta, Vector2::One() - _pivot));
    _sizeDelta += offset;
    _anchored += Vector2::Scale(offset, _pivot);
    Changed(true);
}

engine::Rect RectTransform::GetRect() const {
    Sync();
    return _rect;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    engine::Rect r = GetRect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    for (auto& p : c) p = TransformPoint(p);
    return c;
}

// Solves the size formula of Recalculate() for the delta: for size 150 in a parent 200 wide with
// an anchor span of 0.5, the delta becomes 50. The other axis is untouched.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Sync();
    int i = axis == Axis::HORIZONTAL ? 0 : 1;
    engine::Rect parent = ParentRectangle();
    float parentSize = i == 0 ? parent.width : parent.height;
    float span = i == 0 ? _anchorMax.x - _anchorMin.x : _anchorMax.y - _anchorMin.y;
    if (i == 0) _sizeDelta.x = size - parentSize * span;
    else _sizeDelta.y = size - parentSize * span;
    Changed(true);
}

// The anchored value is where the pivot falls. For RIGHT with inset 10, size 50 and pivot 0.5 it
// is -10 - 25 = -35, so the rectangle spans -60 to -10 from the parent's right edge. The other
// axis keeps its anchors and size.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    bool horizontal = edge == Edge::LEFT || edge == Edge::RIGHT;
    bool end = edge == Edge::RIGHT || edge == Edge::TOP;
    float anchor = end ? 1.0f : 0.0f;
    if (horizontal) {
        _anchorMin.x = _anchorMax.x = anchor;
        _sizeDelta.x = size;
        _anchored.x = end ? -inset - size * (1 - _pivot.x) : inset + size * _pivot.x;
    } else {
        _anchorMin.y = _anchorMax.y = anchor;
        _sizeDelta.y = size;
        _anchored.y = end ? -inset - size * (1 - _pivot.y) : inset + size * _pivot.y;
    }
    Changed(true);
}

namespace RectTransformUtility {

Vector2 WorldToScreenPoint(const ICameraProjection* camera, Vector3 world) {
    return camera ? camera->WorldToScreenPoint(world) : Vector2{world.x, world.y};
}

Vector3 ScreenToWorldPoint(const ICameraProjection* camera, Vector2 screen) {
    return camera ? camera->ScreenToWorldPoint(screen) : Vector3{screen.x, screen.y, 0};
}

Vector2 ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const ICameraProjection* camera) {
    Vector3 world = ScreenToWorldPoint(camera, screen);
    Vector3 local = rect.InverseTransformPoint(world);
    return {local.x, local.y};
}

// Tests in local space, so a rotated rectangle is matched by its real shape and not by its
// bounding box. All four edges count as inside.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const ICameraProjection* camera) {
    Vector2 local = ScreenPointToLocalPointInRectangle(rect, screen, camera);
    engine::Rect r = rect.GetRect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

engine::Rect ScreenRect(const RectTransform& rect, const ICameraProjection* camera) {
    auto corners = rect.GetWorldCorners();
    // The limits start inverted, so the first corner replaces all four.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (auto& c : corners) {
        Vector2 s = WorldToScreenPoint(camera, c);
        minX = std::min(minX, s.x);
        minY = std::min(minY, s.y);
        maxX = std::max(maxX, s.x);
        maxY = std::max(maxY, s.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace RectTransformUtility

} // namespace engine
