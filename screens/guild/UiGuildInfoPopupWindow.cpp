// The guild info popup: the guild's fields and the join request.
#include "screens/guild/UiGuildInfoPopupWindow.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "online/OnlineManager.h"
#include "screens/guild/GuildScreenUtil.h"
#include "screens/guild/UiGuildListWindow.h"

// Shows one guild's details and sends a join request for it. SetGuildInfo copies a list entry into
// the labels and keeps the guild's id, which the join button later sends. SetState separately
// picks which of two state objects is visible. Quit clears the id, so SetGuildInfo has to run
// again before a later join can be sent.
void UiGuildInfoPopupWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _lbGuildName = BindNode<engine::Label>("_lbGuildName");
    _lbGuildCount = BindNode<engine::Label>("_lbGuildCount");
    _lbGuildRank = BindNode<engine::Label>("_lbGuildRank", true);
    _lbGuildLevel = BindNode<engine::Label>("_lbGuildLevel", true);
    _lbGuildDescrption = BindNode<engine::Label>("_lbGuildDescrption");
    _imageGuildMark = BindNode<engine::Image>("_imageGuildMark");
    _scrollRect = BindNode<engine::ScrollRect>("_scrollRect", true);
    // The array index equals the STATE_TYPE value, None at 0 and Join at 1, and SetState relies on
    // that match.
    _stateInstances[0] = BindObject("stateNone", true);
    _stateInstances[1] = BindObject("stateJoin", true);
    engine::Ref<UiGuildInfoPopupWindow> self(this);
    if (auto* join = BindNode<engine::Button>("buttonJoin", true))
        join->OnClick().AddListener([self] { if (self) self->OnClickJoin(); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiGuildInfoPopupWindow::Open() {
    UiBaseWindow::Open();
    // The content's position outlasts a close, so without this reset the next guild's text could
    // open already scrolled down.
    if (engine::ScrollRect* scroll = _scrollRect.Get())
        if (engine::RectTransform* content = scroll->Content()) content->SetAnchoredPosition({0, 0});
}

void UiGuildInfoPopupWindow::Quit() {
    UiBaseWindow::Quit();
    // Zero marks that no guild is held, which SendJoinGuild checks before sending.
    _guildId = 0;
}

void UiGuildInfoPopupWindow::SetGuildInfo(const UiGuildListCellData& data) {
    // This only fills in the guild's data; whether the join state shows is left to SetState, so
    // the caller chooses it separately.
    _guildId = data.GuildId;
    SetGuildMark(GuildScreenUtil::MarkImage(data.GuildMarkId));
    SetGuildName(data.GuildName);
    // Guild records carry no level, so a level line would always read 0: it stays hidden.
    if (engine::Label* rank = _lbGuildRank.Get()) rank->Owner().SetActive(false);
    SetGuildCount(data.GuildCount, data.GuildMaxCount);
    SetGuildDescription(data.GuildMessage);
}

void UiGuildInfoPopupWindow::SetGuildMark(std::string_view imageName) {
    if (engine::Image* image = _imageGuildMark.Get()) image->SetSprite(std::string(imageName));
}
void UiGuildInfoPopupWindow::SetGuildName(std::string_view name) {
    if (engine::Label* label = _lbGuildName.Get()) label->SetText(std::string(name));
}
void UiGuildInfoPopupWindow::SetGuildRank(int level) {
    if (engine::Label* label = _lbGuildRank.Get()) label->SetText(engine::Format(LEVEL_FORMAT, level));
}
void UiGuildInfoPopupWindow::SetGuildCount(int count, int max) {
    if (engine::Label* label = _lbGuildCount.Get()) label->SetText(engine::Format(COUNT_FORMAT, count, max));
}
void UiGuildInfoPopupWindow::SetGuildDescription(std::string_view text) {
    if (engine::Label* label = _lbGuildDescrption.Get()) label->SetText(std::string(text));
}
void UiGuildInfoPopupWindow::SetGuildLevel(int level) {
    if (engine::Label* label = _lbGuildLevel.Get()) label->SetText(std::to_string(level));
}

void UiGuildInfoPopupWindow::SetState(STATE_TYPE state) {
    // Exactly one index matches, so showing one object hides the other: for Join, index 0 is
    // switched off and index 1 on.
    for (int i = 0; i < 2; ++i)
        if (engine::SceneObject* object = _stateInstances[i].Get()) object->SetActive(static_cast<int>(state) == i);
}

void UiGuildInfoPopupWindow::SendJoinGuild() {
    // Without a held guild nothing is sent and the popup stays as it is.
    if (_guildId == 0) return;
    OnlineManager::Instance().SendJoinGuild(_guildId, GUILD_INVITATION::NORMAL, "");
    // Quit comes after the send because it resets the id to 0; a second click then stops at the
    // check above instead of sending the request twice.
    Quit();
}
