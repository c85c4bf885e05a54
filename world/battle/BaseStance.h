// BaseStance and RushStance: the behaviour of a stance a skill puts its user in.
#pragma once

#include "world/ecs/WorldPool.h"

class StanceComponent;

/// Pooled in the world's pool and owned by the StanceComponent that began it (returned when it ends).
class BaseStance : public WorldPooled {
public:
    /// Remembers the component.
    virtual void Begin(StanceComponent& component) { _stanceComponent = &component; }
    /// Once per tick while the stance lasts.
    virtual void Update() {}
    /// Forgets the component.
    virtual void End() { _stanceComponent = nullptr; }

    void Reuse() override {
        WorldPooled::Reuse();
        _stanceComponent = nullptr;
    }

protected:
    StanceComponent* _stanceComponent = nullptr;
};

/// The rush: drives the user along the rush path (a rush move of distance 2000) and makes it immune to hits and
/// knockbacks until the stance ends.
class RushStance final : public BaseStance {
public:
    /// Scale of the rush path; the stance row's option is not used.
    static constexpr int32_t RushDistance = 2000;

    /// Attaches the rush move (an existing one is reused) and adds the HIT and KNOCKBACK immunities.
    void Begin(StanceComponent& component) override;
    /// Removes the rush move if it is still there and takes the immunities back.
    void End() override;
};
