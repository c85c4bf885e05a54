// IPoolInstance and ReusePoolInstance: what a plain object implements to be kept in the object pool.
#pragma once

/// Marker of every pooled type (polymorphic, so the pool can tell an object's exact type).
class IPoolInstance {
public:
    virtual ~IPoolInstance() = default;
};

/// A pooled type that resets itself when handed out again.
class ReusePoolInstance : public IPoolInstance {
public:
    /// Called on every hand-out of a returned object (not on the first).
    virtual void Reuse() = 0;
};
