// UiUpdateController: the main scene's per-frame hook over registered UI updaters.
#pragma once

#include <vector>

#include "engine/ui/UiBehaviour.h"

/// A UI element updated once a frame by the update controller.
class IUpdate {
public:
    virtual ~IUpdate() = default;
    virtual void OnUpdate() = 0;
};

/// A component of the main scene manager's object. Nothing registers an updater yet, so the hook walks an
/// empty list; entries are not owned.
class UiUpdateController : public engine::UiBehaviour {
public:
    const std::vector<IUpdate*>& UpdateList() const { return _updateList; }

protected:
    /// Calls OnUpdate on each present entry in list order.
    void OnUpdate() override;
    bool WantsFrameCalls() const override { return true; }

private:
    std::vector<IUpdate*> _updateList;
};
