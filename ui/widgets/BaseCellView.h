// BaseCellView: the base of the recycled cell views of every list.
#pragma once

#include "engine/base/Object.h"
#include "engine/ui/RecyclingScrollList.h"

namespace engine {
class LayoutElement;
class RectTransform;
} // namespace engine

class UiBaseCellData;

/// Marks the cell views of the list framework.
class IBaseCellView {
public:
    virtual ~IBaseCellView() = default;
};

/// A view the recycling list reuses for other entries once it scrolls out; it clears itself in ResetView first.
class BaseCellView : public engine::RecyclingCellView, public IBaseCellView {
public:
    /// The view's length along the scroll axis.
    float CellSize = 0;

    /// The view's rectangle, fetched on first use and kept.
    engine::RectTransform* CachedRectTransform();
    /// The length this view needs for `data`; the base answers CellSize (views sized by content compute it).
    virtual float GetCaculateCellSize(UiBaseCellData* data, float contentSize);
    /// Clears the view before it is reused (the base does nothing).
    virtual void ResetView() {}

protected:
    /// The first-frame hook; the base does nothing.
    void OnStart() override {}

    engine::Ref<engine::RectTransform> _cachedRect;
    engine::Ref<engine::LayoutElement> _cachedLayoutElement;
};
