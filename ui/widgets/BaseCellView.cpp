// The cell view base.
#include "ui/widgets/BaseCellView.h"

#include "engine/ui/RectTransform.h"

// Looks the rectangle up only while the cached reference is empty, and answers a stored length
// unless overridden.
engine::RectTransform* BaseCellView::CachedRectTransform() {
    if (!_cachedRect) _cachedRect = GetRectTransform();
    return _cachedRect.Get();
}

float BaseCellView::GetCaculateCellSize(UiBaseCellData*, float) { return CellSize; }
