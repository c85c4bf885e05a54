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

    FitMode HorizontalFit() const { return horizontal_; }
    void SetHorizontalFit(FitMode m) { horizontal_ = m; ui::MarkLayoutDirty(); }
    FitMode VerticalFit() const { return vertical_; }
    void SetVerticalFit(FitMode m) { vertical_ = m; ui::MarkLayoutDirty(); }

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void OnEnable() override { ui::MarkLayoutDirty(); }
    void OnDisable() override { ui::MarkLayoutDirty(); }
    void FitAlongAxis(int axis);

private:
    FitMode horizontal_ = FitMode::UNCONSTRAINED;
    FitMode vertical_ = FitMode::UNCONSTRAINED;
};

/// Keeps the rectangle at a width-to-height ratio, by one side or against the parent.
class AspectRatioFitter final : public UiBehaviour, public ILayoutSelfController {
public:
    enum class AspectMode : uint8_t {
        NONE = 0, WIDTH_CONTROLS_HEIGHT = 1, HEIGHT_CONTROLS_WIDTH = 2, FIT_IN_PARENT = 3, ENVELOPE_PARENT = 4
    };

    AspectMode GetAspectMode() const { return mode_; }
    void SetAspectMode(AspectMode m) { mode_ = m; ui::MarkLayoutDirty(); }
    /// Width over height; kept above 0.001.
    float AspectRatio() const { return ratio_; }
    void SetAspectRatio(float r) { ratio_ = r < 0.001f ? 0.001f : r; ui::MarkLayoutDirty(); }

    void SetLayoutHorizontal() override { Apply(); }
    void SetLayoutVertical() override { Apply(); }

protected:
    void OnEnable() override { ui::MarkLayoutDirty(); }

private:
    void Apply();
    AspectMode mode_ = AspectMode::NONE;
    float ratio_ = 1;
};

} // namespace engine
