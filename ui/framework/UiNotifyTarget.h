// UiNotifyTarget: the "new" mark of the badge tree on a menu button, and the lock of content not yet opened.
#pragma once

#include <string>
#include <string_view>

#include "data/tables/UiNotificationType.h"
#include "engine/base/Object.h"
#include "engine/ui/Signal.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Button;
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// A lock saves the button's own click handling and puts a message in its place; the unlock gives the saved
/// handling back unchanged. The notification service and the content unlock service drive the target through the
/// player notices, which find it among the started targets.
class UiNotifyTarget : public engine::UiBehaviour {
public:
    /// Registers the target under its type (a later one of the same type replaces it; NONE is not registered) and
    /// gives it the lock its content has now.
    static void AddNotifyTarget(UiNotifyTarget* target);
    /// The registered target of that type while its object lives, or null.
    static UiNotifyTarget* FindNotify(UI_NOTIFICATION_TYPE notificationType);

    /// Shows or hides the "new" mark when there is one.
    void SetActiveNewNotify(bool active);
    /// Locks until stage `stageId` is cleared: a click shows the stage's name with " 클리어시 오픈".
    void SetLock(int stageId);
    /// Locks with a text of its own: a click shows `text`.
    void SetContentLock(std::string_view text);
    /// Gives the button back the handling saved by the lock; a target that is not locked keeps its handling.
    void SetUnlock();
    /// No effect: the lock shows no icon.
    void SetLockIcon(bool active) { (void)active; }
    void OnClickLock();
    void OnClickContentLock();
    /// Clears the badge of this target's node.
    void OnClickButton();

    bool IsLocked() const { return _locked; }
    int OpenStage() const { return _openStage; }
    const std::string& LockText() const { return _lockText; }

    /// Reads "notificationType" (a value name), "notifyButton" and "newIconInstance" (node names; the button
    /// defaults to the one on the target's own node, the mark is optional), "lockText" and "openStage".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

    /// The badge node and content this button stands for.
    UI_NOTIFICATION_TYPE NotificationType = UI_NOTIFICATION_TYPE::NONE;
    engine::Ref<engine::Button> NotifyButton;
    /// The "new" mark, optional.
    engine::Ref<engine::SceneObject> NewIconInstance;

protected:
    /// Adds the badge-clearing click handler, then registers with the content unlock service.
    void OnStart() override;
    /// Shows the mark while the node has a badge.
    void OnEnable() override;

private:
    void Lock(void (UiNotifyTarget::*handler)());

    std::string _lockText;
    int _openStage = 0;
    engine::Signal<> _clickedEvent;
    bool _locked = false;
};
