// UiCellGridGroup: one row of a grid list, holding the slots spawned into it.
#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "ui/widgets/BaseCellView.h"

namespace engine {
class HorizontalOrVerticalLayoutGroup;
class Transform;
} // namespace engine

/// The row's slots come from the UI template pool; the grid returns them when the row is cleared or recycled.
class UiCellGridGroup : public BaseCellView {
public:
    /// The slots spawned into this row, in order.
    std::vector<engine::Ref<engine::Transform>> SlotInstnaces;

    /// Makes the row's layout group lay its slots out with `space` between them, controlling and expanding their
    /// widths as told.
    void InitializeLayout(float space, bool isControlWidth, bool isExpandWidth);
    void RefreshCellView() override {}
    int GetCellGroupCount() const { return static_cast<int>(SlotInstnaces.size()); }

protected:
    /// The base hook, then fetches the row's layout group.
    void OnStart() override;

private:
    void FindLayoutGroup();
    engine::Ref<engine::HorizontalOrVerticalLayoutGroup> _layoutGroup;
};
