// UiBaseCellData: the pooled per-entry data of a list.
#pragma once

#include "core/pool/PoolInstance.h"

/// One entry of a list. Entries come from the object pool (BaseCellController::GetInstance) and are cleared
/// (ClearData) before they go back to it.
class UiBaseCellData : public IPoolInstance {
public:
    /// The entry's length along the scroll axis.
    float CellSize = 0;
    /// Resets the entry before it returns to the pool.
    virtual void ClearData() = 0;
};
