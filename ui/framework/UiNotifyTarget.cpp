// The notify target: badge mark, content lock and the button handling it saves and restores.
#include "ui/framework/UiNotifyTarget.h"

#include <map>

#include "data/tables/StageTables.h"
#include "data/tables/TableManager.h"
#include "engine/loop/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/Selectable.h"
#include "player/contents/ContentsManager.h"
#include "player/notify/NotificationManager.h"
#include "ui/framework/UiMenuTabTemplate.h"
#include "ui/framework/UiUtilCore.h"

namespace {
/// The started targets of the current run by type, kept by the Application.
struct NotifyTargets {
    // An entry stays after its target is destroyed; the reference then reads null, so FindNotify
    // gives null for it just as for a type that was never registered.
    std::map<UI_NOTIFICATION_TYPE, engine::Ref<UiNotifyTarget>> byType;
};
} // namespace

void UiNotifyTarget::AddNotifyTarget(UiNotifyTarget* target) {
    if (!target) return;
    const UI_NOTIFICATION_TYPE type = target->NotificationType;
    if (type == UI_NOTIFICATION_TYPE::NONE) return;
    engine::ApplicationStore<NotifyTargets>().byType[type] = engine::Ref<UiNotifyTarget>(target);
    const ContentLock lock = ContentsManager::Instance().GetContentLock(type);
    // STAGE and TEXT replace the button's click handling; OPEN and NONE leave it as it is, so a
    // target that starts with open content keeps its badge-clearing click.
    switch (lock.Kind) {
    case ContentLock::KIND::STAGE: target->SetLock(lock.Stage); break;
    case ContentLock::KIND::OPEN: target->SetLockIcon(false); break;
    case ContentLock::KIND::TEXT: target->SetContentLock(lock.Text); break;
    case ContentLock::KIND::NONE: break;
    }
}

UiNotifyTarget* UiNotifyTarget::FindNotify(UI_NOTIFICATION_TYPE notificationType) {
    const auto& byType = engine::ApplicationStore<NotifyTargets>().byType;
    const auto it = byType.find(notificationType);
    return it == byType.end() ? nullptr : it->second.Get();
}

void UiNotifyTarget::OnStart() {
    if (engine::Button* button = NotifyButton.Get()) {
        // The listener holds a reference instead of a raw pointer, so a click that comes after the
        // target is gone does nothing.
        engine::Ref<UiNotifyTarget> self(this);
        button->OnClick().AddListener([self] {
            if (UiNotifyTarget* target = self.Get()) target->OnClickButton();
        });
    }
    // The content unlock service is made at the first target, as its start reads the clears of that moment.
    ContentsManager::CreateInstance();
    // Registration comes after the listener is added, because it may lock the button at once: the
    // saved handling then includes the badge clearing, and SetUnlock brings it back.
    AddNotifyTarget(this);
}

void UiNotifyTarget::OnEnable() {
    // Read on each enable, so a badge that changed while the button was hidden shows correctly
    // when it returns.
    SetActiveNewNotify(NotificationManager::Instance().GetUiPrevNotificationCount(NotificationType) > 0);
}

void UiNotifyTarget::SetActiveNewNotify(bool active) {
    if (engine::SceneObject* mark = NewIconInstance.Get()) mark->SetActive(active);
}

// Swaps the button's whole click signal for one that runs only `handler`. Without a button nothing
// is locked and IsLocked stays false, although the callers have already stored their stage or
// text.
void UiNotifyTarget::Lock(void (UiNotifyTarget::*handler)()) {
    engine::Button* button = NotifyButton.Get();
    if (!button) return;
    // A second lock keeps what the first one saved: saving the lock's own handler instead would lose the
    // button's handling for good.
    if (!_locked) _clickedEvent = button->OnClick();
    _locked = true;
    engine::Signal<> lockOnly;
    engine::Ref<UiNotifyTarget> self(this);
    lockOnly.AddListener([self, handler] {
        if (UiNotifyTarget* target = self.Get()) (target->*handler)();
    });
    // Replaces an earlier lock's signal too: after SetLock(12) and then SetContentLock("Soon"), a
    // click shows "Soon", while _clickedEvent still holds the handling from before the first lock.
    button->SetOnClick(std::move(lockOnly));
}

void UiNotifyTarget::SetLock(int stageId) {
    _openStage = stageId;
    Lock(&UiNotifyTarget::OnClickLock);
}

void UiNotifyTarget::SetContentLock(std::string_view text) {
    // Copied, because the view may point into a temporary such as the ContentLock in
    // AddNotifyTarget, while the click that shows the text comes much later.
    _lockText = std::string(text);
    Lock(&UiNotifyTarget::OnClickContentLock);
}

void UiNotifyTarget::SetUnlock() {
    // Without this test, an unlock on a target that was never locked would overwrite the button's
    // handling with the empty _clickedEvent.
    if (!_locked) return;
    _locked = false;
    if (engine::Button* button = NotifyButton.Get()) button->SetOnClick(std::move(_clickedEvent));
    _clickedEvent = {};
}

void UiNotifyTarget::OnClickLock() {
    // A stage missing from the table throws the table's lookup error, which the pointer-event boundary logs.
    const auto& stage = TableManager::Instance().StageTableData()->FindData(_openStage);
    // The name is looked up at the click, not at the lock; a stage named "Forest" gives "Forest
    // 클리어시 오픈".
    UiUtil::SetSimpleMessage(stage.name + " 클리어시 오픈");
}

void UiNotifyTarget::OnClickContentLock() { UiUtil::SetSimpleMessage(_lockText); }

void UiNotifyTarget::OnClickButton() { UiUtil::RemoveBadge(NotificationType); }

void UiNotifyTarget::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    if (const engine::TemplateValue* type = p.Find("notificationType")) {
        if (!TryParseEnum(type->AsString(), NotificationType))
            ctx.Error("UiNotifyTarget: unknown notificationType \"" + type->AsString() + "\"");
    }
    // The current value serves as the default, so a missing setting changes nothing. These two
    // only fill the fields; the button is locked by SetLock or SetContentLock alone.
    _lockText = p.GetString("lockText", _lockText);
    _openStage = p.GetInt("openStage", _openStage);
    const std::string button = p.GetString("notifyButton");
    const std::string mark = p.GetString("newIconInstance");
    engine::Ref<UiNotifyTarget> self(this);
    // Node names are resolved after the build, when the nodes they refer to exist. `ctx` is
    // captured by reference, so the callback has to run while the build context is alive.
    ctx.AfterBuild([self, button, mark, &ctx] {
        UiNotifyTarget* target = self.Get();
        if (!target) return;
        MenuTabTemplate::Binder bind(target->Owner(), ctx, "UiNotifyTarget");
        if (button.empty()) target->NotifyButton = target->Owner().GetComponent<engine::Button>();
        else target->NotifyButton = bind.Component<engine::Button>(button);
        if (!target->NotifyButton) ctx.Error("UiNotifyTarget on \"" + target->Owner().Name() + "\" has no button");
        if (!mark.empty()) target->NewIconInstance = bind.Object(mark);
    });
}
