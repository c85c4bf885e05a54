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
template <class Fn>
void ForEachUiBehaviour(SceneObject& owner, Fn&& fn) {
    for (size_t i = 0; i < owner.ComponentCount(); ++i) {
        auto* b = dynamic_cast<UiBehaviour*>(owner.ComponentAt(i));
        if (!b || !b->IsActiveAndEnabled()) continue;
        try {
            fn(*b);
        } catch (const std::exception& e) {
            Log::Exception(e, "UI hook of " + owner.Name());
        }
    }
}
} // namespace

RectTransform::RectTransform() = default;

RectTransform* RectTransform::ParentRect() const {
    Transform* p = Parent();
    return p ? dynamic_cast<RectTransform*>(p) : nullptr;
}

engine::Rect RectTransform::ParentRectangle() const {
    if (RectTransform* p = ParentRect()) return p->GetRect();
    return {};
}

Vector2 RectTransform::AnchorReference(const engine::Rect& parent) const {
    Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x, anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {parent.x + parent.width * a.x, parent.y + parent.height * a.y};
}

void RectTransform::Sync() const {
    if (!Created() && !synced_) {
        // Not attached yet (inside AddComponent): nothing to compare against.
    }
    const Transform* parent = Parent();
    if (synced_ && parent == parentAtCalc_) {
        if (auto* pr = ParentRect()) pr->Sync();
        return;
    }
    auto* self = const_cast<RectTransform*>(this);
    if (auto* pr = ParentRect()) pr->Sync();
    bool moved = synced_;
    self->synced_ = true;
    self->parentAtCalc_ = parent;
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

void RectTransform::FromLocalPosition() {
    engine::Rect parent = ParentRectangle();
    Vector3 local = LocalPosition();
    anchored_ = Vector2{local.x, local.y} - AnchorReference(parent);
}

void RectTransform::Recalculate() {
    engine::Rect parent = ParentRectangle();
    Vector2 size{parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                 parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    Vector2 xy = AnchorReference(parent) + anchored_;
    Vector3 local = LocalPosition();
    if (local.x != xy.x || local.y != xy.y) {
        applying_ = true;
        SetLocalPosition({xy.x, xy.y, local.z});
        applying_ = false;
    }
    engine::Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    if (r == rect_) return;
    rect_ = r;
    NotifyDimensions();
}

void RectTransform::NotifyDimensions() {
    if (&Owner().GetTransform() != this) return;
    SceneObject& owner = Owner();
    // Children first, so a component hearing of its own rectangle's change reads its children's new rectangles.
    // They follow even before this object's creation hooks ran (a canvas sizes its root while its children are
    // still being activated), or they would keep a size computed against the old one.
    for (auto& child : owner.Children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(&child->GetTransform())) {
            if (rt->synced_ && rt->parentAtCalc_ == this) {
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
    ui::MarkLayoutDirty();
}

void RectTransform::OnTransformChanged() {
    if (applying_) return;
    if (!synced_ || Parent() != parentAtCalc_) {
        Sync();
        return;
    }
    FromLocalPosition();
}

void RectTransform::OnEnable() { ui::MarkLayoutDirty(); }
void RectTransform::OnDisable() { ui::MarkLayoutDirty(); }

void RectTransform::SetAnchorMin(Vector2 v) {
    Sync();
    anchorMin_ = v;
    Changed(true);
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Sync();
    anchorMax_ = v;
    Changed(true);
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Changed(true);
}
void RectTransform::SetPivot(Vector2 v) {
    Sync();
    pivot_ = v;
    Changed(true);
}
Vector2 RectTransform::AnchoredPosition() const {
    Sync();
    return anchored_;
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync();
    anchored_ = v;
    Changed(false);
}
Vector3 RectTransform::AnchoredPosition3D() const {
    Sync();
    return {anchored_.x, anchored_.y, LocalPosition().z};
}
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    Sync();
    anchored_ = {v.x, v.y};
    Vector3 local = LocalPosition();
    if (local.z != v.z) {
        applying_ = true;
        SetLocalPosition({local.x, local.y, v.z});
        applying_ = false;
    }
    Changed(false);
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    sizeDelta_ = v;
    Changed(true);
}

Vector2 RectTransform::OffsetMin() const {
    Sync();
    return anchored_ - Vector2::Scale(sizeDelta_, pivot_);
}
void RectTransform::SetOffsetMin(Vector2 v) {
    Sync();
    Vector2 offset = v - (anchored_ - Vector2::Scale(sizeDelta_, pivot_));
    sizeDelta_ -= offset;
    anchored_ += Vector2::Scale(offset, Vector2::One() - pivot_);
    Changed(true);
}
Vector2 RectTransform::OffsetMax() const {
    Sync();
    return anchored_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}
void RectTransform::SetOffsetMax(Vector2 v) {
    Sync();
    Vector2 offset = v - (anchored_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_));
    sizeDelta_ += offset;
    anchored_ += Vector2::Scale(offset, pivot_);
    Changed(true);
}

engine::Rect RectTransform::GetRect() const {
    Sync();
    return rect_;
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

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Sync();
    int i = axis == Axis::HORIZONTAL ? 0 : 1;
    engine::Rect parent = ParentRectangle();
    float parentSize = i == 0 ? parent.width : parent.height;
    float span = i == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y;
    if (i == 0) sizeDelta_.x = size - parentSize * span;
    else sizeDelta_.y = size - parentSize * span;
    Changed(true);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    bool horizontal = edge == Edge::LEFT || edge == Edge::RIGHT;
    bool end = edge == Edge::RIGHT || edge == Edge::TOP;
    float anchor = end ? 1.0f : 0.0f;
    if (horizontal) {
        anchorMin_.x = anchorMax_.x = anchor;
        sizeDelta_.x = size;
        anchored_.x = end ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
    } else {
        anchorMin_.y = anchorMax_.y = anchor;
        sizeDelta_.y = size;
        anchored_.y = end ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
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

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const ICameraProjection* camera) {
    Vector2 local = ScreenPointToLocalPointInRectangle(rect, screen, camera);
    engine::Rect r = rect.GetRect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

engine::Rect ScreenRect(const RectTransform& rect, const ICameraProjection* camera) {
    auto corners = rect.GetWorldCorners();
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
