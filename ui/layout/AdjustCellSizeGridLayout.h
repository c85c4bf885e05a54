// AdjustCellSizeGridLayout: sizes the cells, or the gaps, of its grid layout group to fill its rectangle.
#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/templates/TemplateEnums.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Recomputes when it first becomes active and whenever its rectangle changes size; n is the grid's constraint
/// count (its fixed number of columns or rows).
class AdjustCellSizeGridLayout : public engine::UiBehaviour {
public:
    enum class AxisMode : int32_t { X = 0, Y = 1 };
    enum class RatioMode : int32_t { FREE = 0, FIXED = 1 };
    enum class ExpandMode : int32_t { CELL = 0, SPACE = 1 };

    /// The axis whose length the n cells (or gaps) share.
    AxisMode axisType = AxisMode::X;
    /// FIXED: the other axis follows by cellRatio; FREE: it keeps its value.
    RatioMode ratioMode = RatioMode::FREE;
    float cellRatio = 1.0f;
    /// CELL: the cells grow; SPACE: the gaps do.
    ExpandMode expandType = ExpandMode::CELL;

    // Writing only stores: the grid is recomputed at the next trigger.
    AxisMode CurrentAxisType() const { return axisType; }
    void SetCurrentAxisType(AxisMode v) { axisType = v; }
    RatioMode CurrentRatioMode() const { return ratioMode; }
    void SetCurrentRatioMode(RatioMode v) { ratioMode = v; }
    float CurrentCellRatio() const { return cellRatio; }
    void SetCurrentCellRatio(float v) { cellRatio = v; }
    ExpandMode CurrentExpandType() const { return expandType; }
    void SetCurrentExpandType(ExpandMode v) { expandType = v; }

    /// Cell size along the axis = (length - margins - spacing x (n - 1)) / n.
    void UpdateCellSize();
    /// Gap = (length - margins - cell x n) / (n + 1), kept within [0, half a cell].
    void UpdateCellSpace();

    /// Reads "axisType", "ratioMode", "cellRatio" and "expandType".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;
    bool WantsFrameCalls() const override { return false; }

private:
    bool Cache();
    void Adjust();
    engine::Ref<engine::RectTransform> _cachedTransform;
    engine::Ref<engine::GridLayoutGroup> _cachedGridGroup;
    bool _activatedOnce = false;
};

namespace engine {
template <>
struct TemplateEnumNames<AdjustCellSizeGridLayout::AxisMode> {
    static constexpr std::array<std::pair<std::string_view, AdjustCellSizeGridLayout::AxisMode>, 2> kNames{{
        {"X", AdjustCellSizeGridLayout::AxisMode::X}, {"Y", AdjustCellSizeGridLayout::AxisMode::Y}}};
};
template <>
struct TemplateEnumNames<AdjustCellSizeGridLayout::RatioMode> {
    static constexpr std::array<std::pair<std::string_view, AdjustCellSizeGridLayout::RatioMode>, 2> kNames{{
        {"FREE", AdjustCellSizeGridLayout::RatioMode::FREE}, {"FIXED", AdjustCellSizeGridLayout::RatioMode::FIXED}}};
};
template <>
struct TemplateEnumNames<AdjustCellSizeGridLayout::ExpandMode> {
    static constexpr std::array<std::pair<std::string_view, AdjustCellSizeGridLayout::ExpandMode>, 2> kNames{{
        {"CELL", AdjustCellSizeGridLayout::ExpandMode::CELL}, {"SPACE", AdjustCellSizeGridLayout::ExpandMode::SPACE}}};
};
} // namespace engine
