// Self-fitting controllers: size to the content, or keep an aspect ratio.
#pragma once

#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

/// Sizes its own rectangle to the minimum or preferred size of what is on it, per axis.
/// Derived fitters may override the passes and call these first.
class ContentSizeFitter : public UiBehaviour, public ILayoutSelfController {
public:
    enum class FitMode : uint8_t { UNCONSTRAINED = 0, MIN_SIZE = 1, PREFERRED_SIZE = 2 };

    FitMode HorizontalFit() const { return _horizontal; }
    void SetHorizontalFit(FitMode m) { _horizontal = m; ui::MarkLayoutDirty(); }
    FitMode VerticalFit() const { return _vertical; }
    void SetVerticalFit(FitMode m) { _vertical = m; ui::MarkLayoutDirty(); }

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void OnEnable() override { ui::MarkLayoutDirty(); }
    void OnDisable() override { ui::MarkLayoutDirty(); }
    void FitAlongAxis(int axis);

private:
    FitMode _horizontal = FitMode::UNCONSTRAINED;
    FitMode _vertical = FitMode::UNCONSTRAINED;
};

/// Keeps the rectangle at a width-to-height ratio, by one side or against the parent.
class AspectRatioFitter final : public UiBehaviour, public ILayoutSelfController {
public:
    enum class AspectMode : uint8_t {
        NONE = 0, WIDTH_CONTROLS_HEIGHT = 1, HEIGHT_CONTROLS_WIDTH = 2, FIT_IN_PARENT = 3, ENVELOPE_PARENT = 4
    };

    AspectMode GetAspectMode() const { return _mode; }
    void SetAspectMode(AspectMode m) { _mode = m; ui::MarkLayoutDirty(); }
    /// Width over height; kept above 0.001.
    float AspectRatio() const { return _ratio; }
    void SetAspectRatio(float r) { _ratio = r < 0.001f ? 0.001f : r; ui::MarkLayoutDirty(); }

    void SetLayoutHorizontal() override { Apply(); }
    void SetLayoutVertical() override { Apply(); }

protected:
    void OnEnable() override { ui::MarkLayoutDirty(); }

private:
    void Apply();
    AspectMode _mode = AspectMode::NONE;
    float _ratio = 1;
};

} // namespace engine
