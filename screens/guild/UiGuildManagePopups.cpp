// Member management: which rows offer controls, the appoint and ban requests and their results.
#include "screens/guild/GuildScreenUtil.h"
#include "screens/guild/UiGuildManagePopups.h"

#include <string>

#include "core/time/TimeManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/Selectable.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/social/GuildHandler.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiPlayerSlot.h"
#include "ui/widgets/WidgetTemplate.h"

// Shows the stored guild members as manage rows and carries out appointments and bans through two
// popups. Each row opens a popup with a copy of its member; the popup sends the request, and its
// result handler closes it on success. The popup's quit callback then goes through the row to this
// Refresh, which Fill installs as the row's refresh event. Refresh reloads once with no entries,
// so rows let go of the cleared data, and again after adding the members. The list comes from the
// guild handler, so that must be current before a rebuild.
void UiGuildPlayerListManageCellController::Refresh() {
    ClearDataInstance();
    ReloadData(false);
    for (const NetPlayerOverviewData& member : UserManager::Instance().GetGuildHandler().NetGuildMembers)
        AddPlayerOverviewData(member);
    ReloadData(false);
}

// A null entry clears the row instead of leaving the former member in it. For a real entry the
// refresh event is set each time, because ClearSlot removes it.
void UiGuildPlayerListManageCellController::Fill(engine::RecyclingCellView& view, UiGuildPlayerCellData* data) {
    auto* row = dynamic_cast<UiGuildPlayerManagerCellView*>(&view);
    if (!row) return;
    if (!data) {
        row->ClearSlot();
        return;
    }
    row->SetData(data);
    engine::Ref<UiGuildPlayerListManageCellController> self(this);
    row->SetAddRefreshEvent([self] { if (self) self->Refresh(); });
}

void UiGuildPlayerManagerCellView::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_lbPlayerName", _lbPlayerName, ctx);
    WidgetTemplate::Link(*this, p, "_lbLevel", _lbLevel, ctx);
    WidgetTemplate::Link(*this, p, "_lbLastConnectTime", _lbLastConnectTime, ctx);
    // The array positions must match STATE_TYPE: NONE is 0 and MANAGEABLE is 1, since SetState
    // compares the index with the enum value.
    WidgetTemplate::Link(*this, p, "stateNone", _stateInstances[0], ctx);
    WidgetTemplate::Link(*this, p, "stateManageable", _stateInstances[1], ctx);
    WidgetTemplate::Link(*this, p, "_appointButton", _appointButton, ctx);
    WidgetTemplate::Link(*this, p, "_banButton", _banButton, ctx);
}

void UiGuildPlayerManagerCellView::OnStart() {
    // Listeners are added, not replaced, so a second OnStart without this guard would make one tap
    // run its handler twice.
    if (_wired) return;
    _wired = true;
    engine::Ref<UiGuildPlayerManagerCellView> self(this);
    if (engine::SceneObject* o = _appointButton.Get())
        if (auto* button = o->GetComponent<engine::Button>())
            button->OnClick().AddListener([self] { if (self) self->OnClickApprovePlayer(); });
    if (engine::SceneObject* o = _banButton.Get())
        if (auto* button = o->GetComponent<engine::Button>())
            button->OnClick().AddListener([self] { if (self) self->OnClickBanPlayer(); });
}

void UiGuildPlayerManagerCellView::SetData(UiGuildPlayerCellData* data) {
    // A plain pointer that the row does not own; it has to be dropped with ClearSlot or replaced
    // before the entry goes away.
    _playerData = data;
    RefreshCellView();
}

// Makes the row inert: Member() turns null, so taps return early, and a popup opened from this row
// finds no refresh event when it quits. The labels keep their last text.
void UiGuildPlayerManagerCellView::ClearSlot() {
    _playerData = nullptr;
    RefershEvent = nullptr;
}

// Points into the row's current entry, so the result is not to be kept past a rebuild; the popups
// take copies for that reason. Null when the row has no entry or the entry has no overview.
const NetPlayerOverviewData* UiGuildPlayerManagerCellView::Member() const {
    return _playerData && _playerData->OverViewData ? &*_playerData->OverViewData : nullptr;
}

// The player's own row never offers controls. For the others the player's role is weighed against
// the member's, in that argument order.
bool UiGuildPlayerManagerCellView::ShowsControls() const {
    const NetPlayerOverviewData* member = Member();
    if (!member || member->uid == UserManager::Instance().Uid) return false;
    return GuildUtil::CanManageMember(UserManager::Instance().GetGuildHandler().GetMyGuildRole(),
                                      static_cast<GUILD_ROLE>(member->guild_role));
}

// State and controls are separate decisions. The own row gets NONE with both buttons off; a member
// the player may not manage still gets MANAGEABLE, but with both buttons off; only a manageable
// member gets the buttons. Without a member the row is left as it was.
void UiGuildPlayerManagerCellView::RefreshCellView() {
    const NetPlayerOverviewData* member = Member();
    if (!member) return;
    const bool own = member->uid == UserManager::Instance().Uid;
    SetState(own ? STATE_TYPE::NONE : STATE_TYPE::MANAGEABLE);
    const bool controls = ShowsControls();
    if (engine::SceneObject* o = _appointButton.Get()) o->SetActive(controls);
    if (engine::SceneObject* o = _banButton.Get()) o->SetActive(controls);
    if (engine::Label* label = _lbPlayerName.Get()) label->SetText(member->name);
    if (engine::Label* label = _lbLevel.Get()) label->SetText(std::to_string(member->level));
    if (engine::Label* label = _lbLastConnectTime.Get()) label->SetText(TimeManager::GetReceiveTimeText(member->last_login_date));
}

void UiGuildPlayerManagerCellView::SetState(STATE_TYPE state) {
    // Exactly one index matches: MANAGEABLE turns object 0 off and object 1 on.
    for (int i = 0; i < 2; ++i)
        if (engine::SceneObject* object = _stateInstances[i].Get()) object->SetActive(static_cast<int>(state) == i);
}

void UiGuildPlayerManagerCellView::OnClickApprovePlayer() {
    const NetPlayerOverviewData* member = Member();
    UiGuildApprovePopupWindow* popup = GuildScreenUtil::Popup<UiGuildApprovePopupWindow>();
    if (!member || !popup) return;
    engine::Ref<UiGuildPlayerManagerCellView> self(this);
    // Set before opening, and run however the popup closes, so the rows are rebuilt after a cancel
    // too. The Ref covers a row destroyed in the meantime.
    popup->SetQuitCallBack([self] { if (self) self->Refresh(); });
    // The popup copies the member, so a rebuild of the rows while it is open does not affect whom
    // it acts on.
    popup->SetPlayerInfo(*member);
    popup->Open();
}

// Follows the same order as OnClickApprovePlayer: quit callback, member, then Open. The ban popup
// holds its own copy of the member.
void UiGuildPlayerManagerCellView::OnClickBanPlayer() {
    const NetPlayerOverviewData* member = Member();
    UiGuildBanPopupWindow* popup = GuildScreenUtil::Popup<UiGuildBanPopupWindow>();
    if (!member || !popup) return;
    engine::Ref<UiGuildPlayerManagerCellView> self(this);
    popup->SetQuitCallBack([self] { if (self) self->Refresh(); });
    popup->SetPlayerInfo(*member);
    popup->Open();
}

void UiGuildManagePopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _contoller = BindNode<UiGuildPlayerListManageCellController>("_contoller");
    // The list is initialized once here, before Open adds the first rows.
    if (UiGuildPlayerListManageCellController* list = _contoller.Get()) list->Initialized();
    engine::Ref<UiGuildManagePopupWindow> self(this);
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

// Builds the rows from the members already stored; no request is sent, so the list is as recent as
// the guild handler's data.
void UiGuildManagePopupWindow::Open() {
    UiPopupWindow::Open();
    RefreshPlayerList();
}

void UiGuildManagePopupWindow::Quit() {
    UiPopupWindow::Quit();
    if (UiGuildPlayerListManageCellController* list = _contoller.Get()) list->ClearDataInstance();
}

void UiGuildManagePopupWindow::RefreshPlayerList() {
    UiGuildPlayerListManageCellController* list = _contoller.Get();
    if (!list) return;
    // Adding appends, so without clearing first each call would list the members once more. Unlike
    // the controller's Refresh, this reloads only once, after the new rows are in.
    list->ClearDataInstance();
    for (const NetPlayerOverviewData& member : UserManager::Instance().GetGuildHandler().NetGuildMembers)
        list->AddPlayerOverviewData(member);
    list->ReloadData(false);
}

void UiGuildManagePopupWindow::SetResult(RESULT_CODE code) {
    if (code != RESULT_CODE::OK || !IsOpen(true)) return;
    // Reads the permission as it stands now, so the guild handler must already reflect the result.
    // After handing over the master role, a player left without APPOINT_ROLE has the popup closed,
    // while one who keeps it gets rebuilt rows. A failed request or a closed popup changes
    // nothing.
    if (UserManager::Instance().GetGuildHandler().IsHavePermission(GUILD_PERMISSION::APPOINT_ROLE)) RefreshPlayerList();
    else Quit();
}

void UiGuildApprovePopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _playerSlot = BindNode<UiPlayerSlot>("_playerSlot");
    // The appoint buttons are bound twice: as objects here, to show or hide them, and as buttons
    // below, for their clicks.
    _buttonAppointMaster = BindObject("_buttonAppointMaster");
    _buttonAppointSubMaster = BindObject("_buttonAppointSubMaster");
    engine::Ref<UiGuildApprovePopupWindow> self(this);
    if (auto* b = BindNode<engine::Button>("_buttonAppointMaster", true))
        b->OnClick().AddListener([self] { if (self) self->OnClickApproveMaster(); });
    if (auto* b = BindNode<engine::Button>("_buttonAppointSubMaster", true))
        b->OnClick().AddListener([self] { if (self) self->OnClickApprove(); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiGuildApprovePopupWindow::Open() {
    UiPopupWindow::Open();
    // Depends on the player's own role, so it is decided at each opening. The sub-master button
    // depends on the chosen member and is decided in SetPlayerInfo, so both calls are needed for a
    // correct popup.
    const bool master = UserManager::Instance().GetGuildHandler().GetMyGuildRole() == GUILD_ROLE::MASTER;
    if (engine::SceneObject* o = _buttonAppointMaster.Get()) o->SetActive(master);
}

void UiGuildApprovePopupWindow::Quit() {
    UiPopupWindow::Quit();
    // With the member dropped, Appoint returns early until SetPlayerInfo is called again.
    _cachedPlayerOverViewData.reset();
}

void UiGuildApprovePopupWindow::SetPlayerInfo(const NetPlayerOverviewData& member) {
    _cachedPlayerOverViewData = member;
    // A member who already is sub-master is not offered the same appointment again.
    if (engine::SceneObject* o = _buttonAppointSubMaster.Get())
        o->SetActive(member.guild_role != static_cast<int32_t>(GUILD_ROLE::SUB_MASTER));
    if (UiPlayerSlot* slot = _playerSlot.Get()) {
        slot->pid = member.pid;
        slot->SetNickName(member.name);
        slot->SetPlayerLevel(member.level);
    }
}

void UiGuildApprovePopupWindow::Appoint(GUILD_ROLE role) {
    if (!_cachedPlayerOverViewData) return;
    // The pid is copied out because the answer may come after Quit has reset the cached member.
    // The question's callback uses just the pid and the role, not this popup.
    const int64_t pid = _cachedPlayerOverViewData->pid;
    UiUtil::SetMessage(role == GUILD_ROLE::MASTER ? MASTER_QUESTION : SUB_MASTER_QUESTION, "", [pid, role](bool isOk) {
        if (!isOk) return;
        // The loading state starts only after the player confirms, so a refusal has nothing to
        // undo; SetReslut ends it.
        UiUtil::SetNetworkLoading(true);
        OnlineManager::Instance().SendAppointGuildRole(pid, static_cast<int>(role));
    }, MessageWindowType::TwoButton);
}

void UiGuildApprovePopupWindow::OnClickApproveMaster() { Appoint(GUILD_ROLE::MASTER); }
void UiGuildApprovePopupWindow::OnClickApprove() { Appoint(GUILD_ROLE::SUB_MASTER); }

// Loading ends before any check, so a failure or an already closed popup cannot leave it on. On
// failure the popup stays open with its member, and the player can try again.
void UiGuildApprovePopupWindow::SetReslut(RESULT_CODE code) {
    UiUtil::SetNetworkLoading(false);
    if (code != RESULT_CODE::OK || !IsOpen(true)) return;
    UiUtil::SetSimpleMessage(DONE_TEXT);
    Quit();
}

void UiGuildBanPopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _playerSlot = BindNode<UiPlayerSlot>("_playerSlot");
    engine::Ref<UiGuildBanPopupWindow> self(this);
    if (auto* b = BindNode<engine::Button>("buttonBan", true))
        b->OnClick().AddListener([self] { if (self) self->OnClickBanPlayer(); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiGuildBanPopupWindow::Quit() {
    UiPopupWindow::Quit();
    _cachedNetOverviewData.reset();
}

void UiGuildBanPopupWindow::SetPlayerInfo(const NetPlayerOverviewData& member) {
    // Kept as a copy for two later uses: the pid for the request and the name for the success
    // message.
    _cachedNetOverviewData = member;
    if (UiPlayerSlot* slot = _playerSlot.Get()) {
        slot->pid = member.pid;
        slot->SetNickName(member.name);
        slot->SetPlayerLevel(member.level);
    }
}

void UiGuildBanPopupWindow::OnClickBanPlayer() {
    if (!_cachedNetOverviewData) return;
    // Loading stays on until SetResult. The popup also stays open meanwhile, because the result
    // message still needs the cached name.
    UiUtil::SetNetworkLoading(true);
    OnlineManager::Instance().SendGuildBanPlayer(_cachedNetOverviewData->pid);
}

// Loading ends on every result, as in the appoint popup. The message has to be built before Quit,
// which resets the cached member: the name "abc" gives "abc님을 강퇴했습니다." If the popup was closed
// before the result came, no message is shown.
void UiGuildBanPopupWindow::SetResult(RESULT_CODE code) {
    UiUtil::SetNetworkLoading(false);
    if (code != RESULT_CODE::OK || !IsOpen(true) || !_cachedNetOverviewData) return;
    UiUtil::SetSimpleMessage(engine::Format(BANNED_FORMAT, _cachedNetOverviewData->name));
    Quit();
}
