// Masks: rectangle clips of a subtree, and the soft mask that leaves a movable rectangle clear.
#pragma once

#include "engine/base/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {


/// Clips the object's children (not its own graphic) to its rectangle, for drawing and for pointer hits.
class RectMask final : public UiBehaviour {};

/// Clips the children to the object's rectangle; the object's own graphic shows only with showMaskGraphic.
/// Graphics below with MaskInverted draw only outside this rectangle (cut-outs).
class Mask final : public UiBehaviour {
public:
    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool on) { _showMaskGraphic = on; }

private:
    bool _showMaskGraphic = true;
};

/// Draws the object and its subtree everywhere except inside the clear rectangle (a dimming layer with a hole).
/// Pointers inside the hole pass through the masked graphics to what lies below.
class SoftMask final : public UiBehaviour {
public:
    /// The hole; without one (or when it is destroyed) nothing is left clear.
    RectTransform* ClearRect() const { return _clear.Get(); }
    void SetClearRect(RectTransform* rect) { _clear = rect; }
    /// Width of the fade at the hole's edges, canvas units.
    float Softness() const { return _softness; }
    void SetSoftness(float s) { _softness = s < 0 ? 0 : s; }

private:
    Ref<RectTransform> _clear;
    float _softness = 0;
};

} // namespace engine
