// NotifyData: the pooled badge count of one notification type.
#pragma once

#include "core/pool/PoolInstance.h"

/// Taken from and returned to the plain-object pool by the badge manager.
class NotifyData : public ReusePoolInstance {
public:
    /// The badge count of the type.
    int Count = 0;
    /// Set when the count was last changed.
    bool IsChange = false;
    /// Set when the count was confirmed by a later set with the same type.
    bool IsRefreshed = false;

    /// Back to an empty record when handed out again.
    void Reuse() override {
        Count = 0;
        IsChange = false;
        IsRefreshed = false;
    }
};
