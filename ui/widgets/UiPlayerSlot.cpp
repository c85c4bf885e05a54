// The player slots: name, level, portrait, connection time and the friend slot's marks.
#include "ui/widgets/UiPlayerSlot.h"

#include <algorithm>

#include "core/time/TimeManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "ui/widgets/UiTimer.h"
#include "ui/widgets/WidgetTemplate.h"

// Fills list entries that show another player, with a shared base for name, level and portrait and
// two variants that add a connection time. Each variant's template step runs the base step first
// and then links its own parts. The setters skip a part that is not linked, so a template may omit
// some of them. The friend variant also drives a countdown mark, shown by SetHeartTimmer and
// hidden again by OnExpireHeartTime when the timer runs out.
void UiPlayerSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_lbNickName", _lbNickName, ctx);
    WidgetTemplate::Link(*this, p, "_lbPlayerLevel", _lbPlayerLevel, ctx);
    WidgetTemplate::Link(*this, p, "_imagePortrait", _imagePortrait, ctx);
    WidgetTemplate::Link(*this, p, "_portraitButton", _portraitButton, ctx);
}

void UiPlayerSlot::SetNickName(std::string_view name) {
    if (engine::Label* label = _lbNickName.Get()) label->SetText(std::string(name));
}

void UiPlayerSlot::SetPlayerLevel(int level) {
    if (engine::Label* label = _lbPlayerLevel.Get()) label->SetText(std::to_string(level));
}

void UiPlayerSlot::SetProtrait(std::string_view imageName) {
    // An empty name leaves the current sprite untouched instead of clearing it.
    if (engine::Image* image = _imagePortrait.Get(); image && !imageName.empty()) image->SetSprite(std::string(imageName));
}

std::string UiPlayerSlot::ConnectTimeText(DateTime lastLogin, DateTime now) {
    // A login stamped after the local clock (the clock not synchronised yet) reads "0초 전", not a negative count.
    return TimeManager::GetRemainTimeText(std::max(0.0, (now - lastLogin).TotalSeconds()), CONNECT_SUFFIX);
}

void UiPlayerFriendSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    // This override replaces the base version, so without this call the name, level and portrait
    // links would stay null and their setters would silently do nothing.
    UiPlayerSlot::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "_lbRecentConnect", _lbRecentConnect, ctx);
    WidgetTemplate::Link(*this, p, "_receiveInstacne", _receiveInstacne, ctx);
    WidgetTemplate::Link(*this, p, "_timmerInstance", _timmerInstance, ctx);
    WidgetTemplate::Link(*this, p, "_timmerHeart", _timmerHeart, ctx);
}

void UiPlayerFriendSlot::SetConnectTime(DateTime lastLogin) {
    // The text is worked out once from the current time and does not advance by itself; call again
    // to bring it up to date.
    if (engine::Label* label = _lbRecentConnect.Get())
        label->SetText(ConnectTimeText(lastLogin, TimeManager::Instance().UTCNow()));
}

void UiPlayerFriendSlot::SetEnableReceived(bool enable) {
    if (engine::SceneObject* mark = _receiveInstacne.Get()) mark->SetActive(enable);
}

void UiPlayerFriendSlot::SetHeartTimmer() {
    if (engine::SceneObject* mark = _timmerInstance.Get()) mark->SetActive(true);
    engine::Ref<UiPlayerFriendSlot> self(this);
    // The callback fires up to a minute later, when the slot may be gone, so it tests its
    // reference before touching the slot.
    if (UiTimer* timer = _timmerHeart.Get())
        timer->Set(HEART_SECONDS, [self] { if (self) self->OnExpireHeartTime(); }, nullptr);
}

void UiPlayerFriendSlot::OnExpireHeartTime() {
    if (engine::SceneObject* mark = _timmerInstance.Get()) mark->SetActive(false);
}

void UiPlayerSearchSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiPlayerSlot::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "_lbConnectTime", _lbConnectTime, ctx);
    // No click handler is attached here; the owner of the list gets the button through GetButton
    // and binds its own.
    WidgetTemplate::Link(*this, p, "_requestButton", _requestButton, ctx);
}

void UiPlayerSearchSlot::SetConnectTime(DateTime lastLogin) {
    if (engine::Label* label = _lbConnectTime.Get())
        label->SetText(ConnectTimeText(lastLogin, TimeManager::Instance().UTCNow()));
}
