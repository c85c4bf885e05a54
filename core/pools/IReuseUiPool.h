// IReuseUiPool: the interface of pooled UI slot components that are cleared before they return to the UI pool.
#pragma once

/// Implemented by UI slot components; GameObjectPoolManager::DespawnUiPrefab calls ClearSlot before taking the
/// slot back, so a reused slot never shows the last owner's content.
class IReuseUiPool {
public:
    virtual ~IReuseUiPool() = default;
    /// Resets the slot's shown content.
    virtual void ClearSlot() = 0;
};
