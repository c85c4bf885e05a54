// BaseExpandCellView: a cell view of an expandable list.
#pragma once

#include <array>
#include <functional>

#include "engine/base/Object.h"
#include "ui/widgets/BaseCellView.h"

namespace engine {
class SceneObject;
} // namespace engine

/// A derived view changes its own expanded look and then calls FinishExpand, which hands the toggle to the
/// controller bound to InitializeTween.
class BaseExpandCellView : public BaseCellView {
public:
    /// The objects of the collapsed and the expanded look.
    std::array<engine::Ref<engine::SceneObject>, 2> _expandStateInstances;
    /// Bound by the expandable controller: (data index, cell index).
    std::function<void(int, int)> InitializeTween;
    float ExpandedSize = 0;
    bool isPressExpand = false;

    /// Calls InitializeTween(dataIndex, cellIndex) when it is bound.
    void FinishExpand();
};
