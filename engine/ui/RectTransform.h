// RectTransform: a transform with a rectangle placed by anchors, pivot, anchored position and size delta.
#pragma once

#include <array>

#include "engine/base/Math.h"
#include "engine/scene/Transform.h"

namespace engine {

class ICameraProjection;

/// The rectangle of a UI object in its parent's rectangle. Units are canvas units; y grows upwards.
/// Anchors are fractions of the parent's rectangle (values outside 0..1 place the anchor outside it).
/// The local position follows from the anchored position, so a parent's resize moves and sizes its children.
class RectTransform : public Transform {
public:
    enum class Axis { HORIZONTAL = 0, VERTICAL = 1 };
    enum class Edge { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3 };

    RectTransform();

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 v);
    /// Sets both anchors in one change.
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 v);
    /// Position of the pivot relative to the anchors' reference point.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    /// The anchored position with the local z.
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);
    /// Size beyond the distance between the anchors.
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 v);
    /// Lower-left corner relative to the lower-left anchor.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);

    /// The rectangle in local space (its origin is the pivot).
    engine::Rect GetRect() const;
    Vector2 RectSize() const { return GetRect().Size(); }
    /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    /// Makes the size along `axis` exactly `size`, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one parent edge at `inset` from it with `size`.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// The parent's rect transform, or nullptr.
    RectTransform* ParentRect() const;
    /// The parent's rectangle as used for anchoring ((0,0)-sized at the origin without a rect parent).
    engine::Rect ParentRectangle() const;

    /// Brings the cached rectangle up to date after a change of parent; every accessor does this itself.
    void Sync() const;

protected:
    void OnTransformChanged() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Recalculate();
    void FromLocalPosition();
    void Changed(bool rectMayChange);
    void NotifyDimensions();
    Vector2 AnchorReference(const engine::Rect& parent) const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchored{0, 0};
    Vector2 _sizeDelta{100, 100};
    engine::Rect _rect{-50, -50, 100, 100};
    const Transform* _parentAtCalc = nullptr;
    bool _applying = false;
    bool _synced = false;
};

/// Screen <-> rectangle conversions. Screen points are pixels, origin bottom-left, y up. A null camera
/// means an overlay canvas, whose world space is screen space.
namespace RectTransformUtility {
/// The point of the rectangle's plane under `screen`, in the rectangle's local space.
Vector2 ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const ICameraProjection* camera = nullptr);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const ICameraProjection* camera = nullptr);
Vector2 WorldToScreenPoint(const ICameraProjection* camera, Vector3 world);
Vector3 ScreenToWorldPoint(const ICameraProjection* camera, Vector2 screen);
/// Screen-space bounding box of the rectangle's corners.
engine::Rect ScreenRect(const RectTransform& rect, const ICameraProjection* camera = nullptr);
} // namespace RectTransformUtility

} // namespace engine
