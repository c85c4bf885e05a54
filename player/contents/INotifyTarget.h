// INotifyTarget: what the contents and badge rules ask of a button's notify target on the screen.
#pragma once

#include <string_view>

#include "data/tables/UiNotificationType.h"

namespace engine {
class Object;
}

/// Implemented by the screens' notify target (UiNotifyTarget), which registers itself with the ContentsManager
/// when it starts. The rules reach a target only while its object lives.
class INotifyTarget {
public:
    virtual ~INotifyTarget() = default;

    /// The badge node and content the target stands for.
    virtual UI_NOTIFICATION_TYPE NotifyType() const = 0;
    /// The object whose destruction ends the target.
    virtual engine::Object& NotifyObject() = 0;
    /// Shows or hides the "new" mark.
    virtual void SetActiveNewNotify(bool active) = 0;
    /// Locks until stage `stageId` is cleared.
    virtual void SetLock(int stageId) = 0;
    /// Locks with a text of its own.
    virtual void SetContentLock(std::string_view text) = 0;
    /// Gives the button back the handling saved by the lock.
    virtual void SetUnlock() = 0;
    virtual void SetLockIcon(bool active) = 0;
};
