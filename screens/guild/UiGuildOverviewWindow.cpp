// The guild overview: loading the guild, its member list, the role state and the context menu's actions.
#include "screens/guild/UiGuildOverviewWindow.h"

#include <algorithm>
#include <string>

#include "core/time/TimeManager.h"
#include "engine/base/Log.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateValue.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetGetGuildData.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/social/GuildHandler.h"
#include "screens/guild/GuildScreenUtil.h"
#include "screens/guild/UiGuildManagePopups.h"
#include "screens/guild/UiGuildMarkPopups.h"
#include "ui/framework/MainUiController.h"
#include "ui/popups/UiContextMenuPopupWindow.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiPlayerSlot.h"
#include "ui/widgets/WidgetTemplate.h"

// Shows one guild with its mark, name, greeting, count and member rows, and runs the menu of
// actions the player's role allows. Open requests the guild by id, and an OK reply fills the
// labels, caches the guild data and rebuilds the member list. The list controller keeps a data
// object for each member and lends it to recycled row views. Menu actions either open a popup
// whose quit callback redraws from the data stored in the guild handler, without a new guild
// request, or ask for confirmation before a leave request is sent.
void UiGuildMemberListController::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    BaseCellController::ApplyTemplateSettings(p, ctx);
    if (const std::string row = p.GetString("_guildPlayerCellView"); !row.empty()) {
        if (auto tmpl = ctx.FindTemplate(row)) {
            _guildPlayerCellView = engine::SpawnTemplate::FromTemplate(tmpl);
            _templateHeight = tmpl->root.rect.size.y;
        } else {
            ctx.Error("member list: no template node \"" + row + "\" for _guildPlayerCellView");
        }
    }
}

void UiGuildMemberListController::Initialized() { BaseCellController::Initialized(); }

// The index plays no part, as the rows share one template: a template height of 80 gives each row
// 80, and a height of 0, as when no template was found, falls back to the default size.
float UiGuildMemberListController::GetCellSize(int) { return _templateHeight > 0 ? _templateHeight : _defalutCellSize; }

engine::RecyclingCellView* UiGuildMemberListController::SetCellView(int dataIndex) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list || !_guildPlayerCellView) return nullptr;
    engine::RecyclingCellView* view = list->GetCellView(_guildPlayerCellView);
    // An index without member data gives null here, and Fill then clears the row rather than
    // leaving it on the data of its last use.
    if (view) Fill(*view, dynamic_cast<UiGuildPlayerCellData*>(FindData(dataIndex)));
    return view;
}

void UiGuildMemberListController::OnCellViewVisibilityChanged(engine::RecyclingCellView& view) {
    BaseCellController::OnCellViewVisibilityChanged(view);
    Fill(view, view.active ? dynamic_cast<UiGuildPlayerCellData*>(FindData(view.dataIndex)) : nullptr);
}

void UiGuildMemberListController::OnCellViewWillRecycle(engine::RecyclingCellView& view) {
    BaseCellController::OnCellViewWillRecycle(view);
    // The view keeps a plain pointer to its data, so it is dropped before the view serves another
    // row.
    Fill(view, nullptr);
}

void UiGuildMemberListController::Fill(engine::RecyclingCellView& view, UiGuildPlayerCellData* data) {
    if (auto* row = dynamic_cast<UiGuildPlayerCellView*>(&view)) {
        if (data) row->SetData(data);
        else row->ClearSlot();
    }
}

// Copies the member, so the caller's vector need not outlive the list. It neither sorts nor
// reloads: SetGuildMemberList does both once, after the last row is added.
void UiGuildMemberListController::AddPlayerOverviewData(const NetPlayerOverviewData& member) {
    auto* data = GetInstance<UiGuildPlayerCellData>();
    data->OverViewData = member;
    AddData(data);
}

const NetPlayerOverviewData* UiGuildMemberListController::Member(int index) const {
    const auto* data = dynamic_cast<const UiGuildPlayerCellData*>(FindData(index));
    return data && data->OverViewData ? &*data->OverViewData : nullptr;
}

void UiGuildPlayerListCellController::SortGuild() {
    // Stable, so rows that compare equal keep the order they were added in. From B (a plain
    // member), an empty row and A (the master) the result is the empty row, A, B.
    std::stable_sort(_dataList.begin(), _dataList.end(), [](UiBaseCellData* a, UiBaseCellData* b) {
        const auto* ma = dynamic_cast<UiGuildPlayerCellData*>(a);
        const auto* mb = dynamic_cast<UiGuildPlayerCellData*>(b);
        const bool ha = ma && ma->OverViewData;
        const bool hb = mb && mb->OverViewData;
        // Rows without a member come first, as placeholders do everywhere else.
        if (ha != hb) return !ha;
        // Two empty rows count as equal; answering true in both directions would break the strict
        // ordering the sort requires.
        if (!ha) return false;
        return GuildUtil::MemberOrder(*ma->OverViewData, *mb->OverViewData);
    });
}

void UiGuildPlayerCellView::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "_lbPlayerName", _lbPlayerName, ctx);
    WidgetTemplate::Link(*this, p, "_lbLevel", _lbLevel, ctx);
    WidgetTemplate::Link(*this, p, "_lbLastConnectTime", _lbLastConnectTime, ctx);
    WidgetTemplate::Link(*this, p, "stateNormal", _stateInstances[0], ctx);
    WidgetTemplate::Link(*this, p, "stateSubMaster", _stateInstances[1], ctx);
    WidgetTemplate::Link(*this, p, "stateLeader", _stateInstances[2], ctx);
}

void UiGuildPlayerCellView::SetData(UiGuildPlayerCellData* data) {
    _playerData = data;
    RefreshCellView();
}

void UiGuildPlayerCellView::RefreshCellView() {
    if (!_playerData || !_playerData->OverViewData) return;
    const NetPlayerOverviewData& member = *_playerData->OverViewData;
    // The role is mapped to the slot state by case, not by number. A role outside the three leaves
    // the state objects as they were.
    switch (static_cast<GUILD_ROLE>(member.guild_role)) {
    case GUILD_ROLE::MASTER: SetState(SLOT_STATE::LEADER); break;
    case GUILD_ROLE::SUB_MASTER: SetState(SLOT_STATE::SUBMASTER); break;
    case GUILD_ROLE::NONE: SetState(SLOT_STATE::NORMAL); break;
    }
    SetLevel(member.level);
    SetName(member.name);
    SetConnectTime(member.last_login_date);
}

void UiGuildPlayerCellView::SetName(std::string_view name) {
    if (engine::Label* label = _lbPlayerName.Get()) label->SetText(std::string(name));
}
void UiGuildPlayerCellView::SetLevel(int level) {
    if (engine::Label* label = _lbLevel.Get()) label->SetText(std::to_string(level));
}
// The text is worked out against the current UTC time when the row is filled, so it does not move
// on until the row is refreshed.
void UiGuildPlayerCellView::SetConnectTime(DateTime lastLogin) {
    if (engine::Label* label = _lbLastConnectTime.Get())
        label->SetText(UiPlayerSlot::ConnectTimeText(lastLogin, TimeManager::Instance().UTCNow()));
}
// The state's number is its index in _stateInstances, so one object goes on and the others off:
// SUBMASTER is 1, which turns index 1 on and 0 and 2 off.
void UiGuildPlayerCellView::SetState(SLOT_STATE state) {
    for (int i = 0; i < 3; ++i)
        if (engine::SceneObject* object = _stateInstances[i].Get()) object->SetActive(static_cast<int>(state) == i);
}

void UiGuildOverviewWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _controller = BindNode<UiGuildPlayerListCellController>("_controller");
    _imageGuildMark = BindNode<engine::Image>("_imageGuildMark");
    _lbGuildName = BindNode<engine::Label>("_lbGuildName");
    _lbGuildGreetMessage = BindNode<engine::Label>("_lbGuildGreetMessage");
    _lbGuildCount = BindNode<engine::Label>("_lbGuildCount");
    // The order must match USER_ROLE_STATE, because SetState uses the state's number as the index.
    _stateInstances[0] = BindObject("stateNone", true);
    _stateInstances[1] = BindObject("stateNormal", true);
    _stateInstances[2] = BindObject("stateManager", true);
    engine::Ref<UiGuildOverviewWindow> self(this);
    if (auto* menu = BindNode<engine::Button>("buttonManagement", true))
        menu->OnClick().AddListener([self] { if (self) self->OnClickManagement(); });
    if (UiGuildPlayerListCellController* list = _controller.Get()) list->Initialized();
}

void UiGuildOverviewWindow::Open() {
    UiBaseWindow::Open();
    InitilizeGuildData();
}

void UiGuildOverviewWindow::Quit() {
    UiBaseWindow::Quit();
    // Without the cache OnClickModifyGuild does nothing, so a reopened window cannot edit the
    // previous guild before the new reply arrives.
    _cachedGuildData.reset();
    _currentGuildid = 0;
}

void UiGuildOverviewWindow::InitilizeGuildData() {
    const NetPlayerData* player = UserManager::Instance().PlayerData.get();
    // 0 stands for no guild chosen. SetGuildId must therefore come before Open; an id it set, such
    // as 42, is kept here.
    if (_currentGuildid == 0 && player) _currentGuildid = player->guild_id;
    Initialize();
    engine::Ref<UiGuildOverviewWindow> self(this);
    OnlineManager::Instance().SendGetGuildData(_currentGuildid, [self](NetGetGuildData& reply) {
        if (UiGuildOverviewWindow* window = self.Get()) window->OnReceiveGetGuildData(reply);
    });
}

void UiGuildOverviewWindow::OnReceiveGetGuildData(NetGetGuildData& reply) {
    if (reply.resultCode == static_cast<int32_t>(RESULT_CODE::OK)) {
        SetGuildData(reply.guild);
        SetGuildMemberList(reply.guildPlayers);
    } else {
        engine::Log::Warning("getGuildData: result " + std::to_string(reply.resultCode));
    }
    // Runs after a refusal too, so the Initialize call made before the request is matched
    // whichever way the reply goes.
    InitializeFinish();
}

void UiGuildOverviewWindow::SetGuildData(const NetGuildData& data) {
    if (engine::Image* image = _imageGuildMark.Get()) image->SetSprite(GuildScreenUtil::MarkImage(data.mark));
    if (engine::Label* label = _lbGuildCount.Get())
        label->SetText(engine::Format(COUNT_FORMAT, data.member_num, data.member_max));
    _cachedGuildData = data;
    if (engine::Label* label = _lbGuildName.Get()) label->SetText(data.name);
    if (engine::Label* label = _lbGuildGreetMessage.Get()) label->SetText(data.greet_message);
    UserManager& store = UserManager::Instance();
    const NetPlayerData* player = store.PlayerData.get();
    // Another guild gives NONE whatever role the player holds in their own. In the player's own
    // guild a master or sub-master gives MANAGER and a plain member gives Normal.
    if (!player || data.guild_id != player->guild_id) SetState(USER_ROLE_STATE::NONE);
    else if (store.GetGuildHandler().GetMyGuildRole() != GUILD_ROLE::NONE) SetState(USER_ROLE_STATE::MANAGER);
    else SetState(USER_ROLE_STATE::Normal);
}

void UiGuildOverviewWindow::SetGuildMemberList(const std::vector<NetPlayerOverviewData>& members) {
    UiGuildPlayerListCellController* list = _controller.Get();
    if (!list) return;
    list->ClearDataInstance();
    for (const NetPlayerOverviewData& member : members) list->AddPlayerOverviewData(member);
    // Sorted before the reload, since the views fetch their member by its index in the data list.
    list->SortGuild();
    list->ReloadData(false);
}

void UiGuildOverviewWindow::SetState(USER_ROLE_STATE state) {
    _currentState = state;
    for (int i = 0; i < 3; ++i)
        if (engine::SceneObject* object = _stateInstances[i].Get()) object->SetActive(static_cast<int>(state) == i);
}

void UiGuildOverviewWindow::Refresh() {
    const NetPlayerData* player = UserManager::Instance().PlayerData.get();
    if (!player || player->guild_id == 0) return;
    GuildHandler& guild = UserManager::Instance().GetGuildHandler();
    // The mark, name and other labels keep their values when no guild is stored, while the member
    // list is replaced either way.
    if (guild.NetMyGuildData) SetGuildData(*guild.NetMyGuildData);
    SetGuildMemberList(guild.NetGuildMembers);
    if (UiGuildPlayerListCellController* list = _controller.Get())
        if (engine::RecyclingScrollList* scroll = list->ScrollRectEx()) scroll->RefreshActiveCellViews();
}

std::vector<std::string_view> UiGuildOverviewWindow::MenuEntries(GUILD_ROLE role, size_t memberCount) {
    std::vector<std::string_view> entries;
    if (GuildUtil::IsHavePermission(role, GUILD_PERMISSION::UPDATE_INFO)) {
        entries.push_back(MODIFY_TEXT);
        entries.push_back(MANAGE_TEXT);
    }
    // A master never gets the leave entry. Alone in the guild they get the break-up entry; with 5
    // members they get neither. Every other role gets the leave entry.
    if (role == GUILD_ROLE::MASTER) {
        if (memberCount == 1) entries.push_back(BREAK_UP_TEXT);
    } else {
        entries.push_back(LEAVE_TEXT);
    }
    return entries;
}

void UiGuildOverviewWindow::OnClickManagement() {
    UiContextMenuPopupWindow* menu = UiContextMenuPopupWindow::Instance();
    if (!menu) return;
    GuildHandler& guild = UserManager::Instance().GetGuildHandler();
    engine::Ref<UiGuildOverviewWindow> self(this);
    for (std::string_view entry : MenuEntries(guild.GetMyGuildRole(), guild.NetGuildMembers.size())) {
        // The last branch takes whatever is not matched above, so a new entry in MenuEntries needs
        // its own branch here, or it would ask the player to leave the guild.
        void (UiGuildOverviewWindow::*action)() = entry == MODIFY_TEXT   ? &UiGuildOverviewWindow::OnClickModifyGuild
                                                  : entry == MANAGE_TEXT ? &UiGuildOverviewWindow::OnClickManagementContext
                                                  : entry == BREAK_UP_TEXT ? &UiGuildOverviewWindow::OnClickBreakUp
                                                                           : &UiGuildOverviewWindow::OnClickGuildQuit;
        menu->AddContextMenu(entry, [self, action] { if (self) (self.Get()->*action)(); });
    }
    // Only the position is read, so the object serves as the menu's anchor even while SetState has
    // it switched off.
    if (engine::SceneObject* anchor = _stateInstances[0].Get()) menu->SetPosition(anchor->GetTransform().Position());
    menu->Open();
}

void UiGuildOverviewWindow::OnClickModifyGuild() {
    UiGuildModifyPopupWindow* modify = GuildScreenUtil::Popup<UiGuildModifyPopupWindow>();
    if (!modify || !_cachedGuildData) return;
    engine::Ref<UiGuildOverviewWindow> self(this);
    modify->SetQuitCallBack([self] { if (self) self->Refresh(); });
    // Must precede Open, which switches on the join type loaded here. The callback set above runs
    // however the popup closes, after an update or without one.
    modify->SetGuildData(*_cachedGuildData);
    modify->Open();
}

void UiGuildOverviewWindow::OnClickManagementContext() {
    UiGuildManagePopupWindow* manage = GuildScreenUtil::Popup<UiGuildManagePopupWindow>();
    if (!manage) return;
    engine::Ref<UiGuildOverviewWindow> self(this);
    manage->SetQuitCallBack([self] { if (self) self->Refresh(); });
    manage->Open();
}

void UiGuildOverviewWindow::OnClickBreakUp() {
    UiUtil::SetMessage(BREAK_UP_QUESTION, "", [](bool isOk) {
        // Sends the same request as leaving; MenuEntries offers this only to a master who is the
        // last member. Nothing of the window is captured, so the answer counts even once the
        // window is gone.
        if (isOk) OnlineManager::Instance().SendLeaveGuild();
    }, MessageWindowType::TwoButton);
}

void UiGuildOverviewWindow::OnClickGuildQuit() {
    engine::Ref<UiGuildOverviewWindow> self(this);
    UiUtil::SetMessage(LEAVE_QUESTION, "", [self](bool isOk) {
        // Here the answer goes through the window, so it is dropped if the window no longer
        // exists.
        if (self) self->CheckLeaveGuild(isOk);
    }, MessageWindowType::TwoButton);
}

void UiGuildOverviewWindow::CheckLeaveGuild(bool isOk) {
    if (isOk) OnlineManager::Instance().SendLeaveGuild();
}
