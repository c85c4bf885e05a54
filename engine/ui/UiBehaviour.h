// UiBehaviour: base of UI components, with the hooks the rect transform and canvas tree call.
#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

class RectTransform;
class Canvas;

/// A behaviour that hears of its rectangle's size changes and of hierarchy moves.
class UiBehaviour : public Behaviour {
public:
    /// The object's rect transform, or nullptr when its transform is a plain one.
    RectTransform* GetRectTransform() const;
    /// The nearest Canvas on this object or above it, or nullptr.
    Canvas* GetCanvas() const;

protected:
    friend class RectTransform;
    /// The object's rectangle changed size or place in its parent (after the change).
    virtual void OnRectTransformDimensionsChange() {}
    /// The object was moved under another parent (seen at the next layout or query).
    virtual void OnTransformParentChanged() {}
    /// The canvas above the object may have changed (it moved, or a canvas was enabled or disabled).
    virtual void OnCanvasHierarchyChanged() {}
    /// Called by tweens after they wrote the object's properties.
    virtual void OnDidApplyAnimationProperties() {}
    bool WantsFrameCalls() const override { return false; }

public:
    /// Lets a tween tell the component it changed its properties.
    void NotifyAnimationApplied() { OnDidApplyAnimationProperties(); }
};

namespace ui {
/// Marks the layout of every canvas for a rebuild before the next draw (cheap; called by any change).
void MarkLayoutDirty();
bool LayoutDirty();
/// True while layouts are being rebuilt (so components can wait for the rebuild to finish).
bool IsRebuildingLayout();
} // namespace ui

} // namespace engine
