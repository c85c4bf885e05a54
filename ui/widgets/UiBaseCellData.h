// UiBaseCellData and BaseSlotData: the pooled per-entry data of a list.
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

/// An entry that can be selected. The pool does not reset it on hand-out: the flag is cleared when the controller
/// clears the entry; derived slot data extend Reuse after the base.
class BaseSlotData : public UiBaseCellData {
public:
    bool IsSelected = false;

    /// Calls Reuse.
    void ClearData() override { Reuse(); }
    /// Clears the selection.
    virtual void Reuse() { IsSelected = false; }
    /// Sets the flag; returns the entry, so setters chain.
    BaseSlotData* SetSelect(bool isSelect) {
        IsSelected = isSelect;
        return this;
    }
};
