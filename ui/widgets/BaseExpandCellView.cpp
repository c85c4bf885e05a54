// The expand hand-over.
#include "ui/widgets/BaseExpandCellView.h"

// Passes the view's current indices on, or does nothing while unbound.
void BaseExpandCellView::FinishExpand() {
    if (InitializeTween) InitializeTween(dataIndex, cellIndex);
}
