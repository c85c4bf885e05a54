// Friend management: tabs, the search with its page lock, the received requests and the friends lists.
#include "screens/friend/UiFriendManagementPopupWindow.h"

#include <algorithm>
#include <string>

#include "core/coroutine/CoroutineManager.h"
#include "core/pools/GameObjectPoolManager.h"
#include "core/util/StringUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetFriendChatRequests.h"
#include "net/requests/NetGetPlayerOverviewByName.h"
#include "online/OnlineManager.h"
#include "player/social/FriendUtil.h"
#include "screens/friend/UiFriendPopupWindow.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiPage.h"
#include "ui/widgets/UiSlotSpawn.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

// Runs the friend management popup, which keeps one tab open at a time. The search tab asks the
// server for each page of players and fills its slots from the reply. The two list tabs instead
// copy ids from FriendHandler, sort them and page through that copy locally, rebuilding it after a
// successful change. Slots come from a shared pool, so a tab gives its old ones back before
// showing a new page and clears a button's listeners before adding its own. Replies reach a window
// through a reference that is tested first.
template <class Slot>
Slot* SpawnSlot(std::string_view name, engine::Transform* parent) {
    return parent ? UiUtil::SpawnUiSlot<Slot>(std::string(name), *parent) : nullptr;
}

// A missing scroll or content gives null, which SpawnSlot turns into no slot.
engine::Transform* ContentOf(engine::ScrollRect* scroll) {
    engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    return content;
}

// The index matches STATE_TYPE in both kinds of tab: 0 shows the empty state, 1 the list.
void SetStates(engine::Ref<engine::SceneObject> (&states)[2], int active) {
    for (int i = 0; i < 2; ++i)
        if (engine::SceneObject* o = states[i].Get()) o->SetActive(i == active);
}

} // namespace

void UiFriendRequestSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiPlayerSlot::ApplyTemplateSettings(p, ctx);
    // AddPlayerSlot reads these two buttons and leaves a null one unwired.
    WidgetTemplate::Link(*this, p, "_approveButton", _approveButton, ctx);
    WidgetTemplate::Link(*this, p, "_rejectButton", _rejectButton, ctx);
}

void UiFriendRemoveSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiPlayerSlot::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "_rejectButton", _rejectButton, ctx);
}

// ---- search tab

void UiFriendInviteWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _inputFieldName = BindNode<engine::InputField>("_inputFieldName");
    _pageHandler = BindNode<UiPage>("invitePage", true);
    _scrollRect = BindNode<engine::ScrollRect>("inviteScroll");
    _stateInstances[0] = BindObject("inviteStateNone", true);
    _stateInstances[1] = BindObject("inviteStateNormal", true);
    engine::Ref<UiFriendInviteWindow> self(this);
    if (auto* search = BindNode<engine::Button>("buttonSearch", true))
        search->OnClick().AddListener([self] { if (self) self->OnClickSearch(); });
    if (UiPage* page = _pageHandler.Get()) page->SetEventOnPageChange([self](int32_t p) { if (self) self->OnChangePage(p); });
}

// Forgets the last name and shows the empty state until a search is answered.
void UiFriendInviteWindow::Open() {
    UiBaseWindow::Open();
    _playerName.clear();
    SetState(STATE_TYPE::NONE);
}

// Gives back the slots and ends the page lock, so the next opening starts without either.
void UiFriendInviteWindow::Quit() {
    UiBaseWindow::Quit();
    DespawnPlayerSlot();
    StopPageLock();
}

// Also ends a lock whose wait is still running when the window is disabled without Quit. Running
// after Quit as well does no harm.
void UiFriendInviteWindow::OnDisable() {
    UiBaseWindow::OnDisable();
    StopPageLock();
}

void UiFriendInviteWindow::SetState(STATE_TYPE state) { SetStates(_stateInstances, static_cast<int>(state)); }

void UiFriendInviteWindow::OnClickSearch() {
    engine::InputField* input = _inputFieldName.Get();
    // A missing input field counts as an empty name and is refused below.
    const std::string name = input ? input->Text() : std::string();
    if (StringUtil::IsEmptyOrWhiteSpace(name)) {
        UiUtil::SetSimpleMessage(INVALID_NAME_TEXT);
        return;
    }
    // Page changes search for this stored name, so text typed later has no effect until the next
    // search tap.
    _playerName = name;
    Search(1);
}

// Sends the stored name with a page number counted from 1; the slots change only when the reply
// arrives.
void UiFriendInviteWindow::Search(int page) {
    engine::Ref<UiFriendInviteWindow> self(this);
    NetGetPlayerOverviewByName::Take()->Send(_playerName, page, PER_PAGE, [self](NetGetPlayerOverviewByName& reply) {
        if (UiFriendInviteWindow* window = self.Get()) window->OnReceiveGetPlayer(reply);
    });
}

void UiFriendInviteWindow::OnReceiveGetPlayer(NetGetPlayerOverviewByName& reply) {
    // On an error the slots, state and page range of the previous result stay as they are.
    if (reply.resultCode != static_cast<int32_t>(RESULT_CODE::OK)) {
        SetErrorMessage(static_cast<RESULT_CODE>(reply.resultCode));
        return;
    }
    SetState(STATE_TYPE::NORMAL);
    DespawnPlayerSlot();
    for (const NetPlayerOverviewData& player : reply.overviewList) SpawnPlayerSlot(player);
    // Rounds the page count up, using PER_PAGE when the reply gives no usable size. With 9 players
    // at 4 a page, (9 + 3) / 4 is 3 pages; with 0 players the division gives 0 and max keeps 1.
    const int perPage = reply.countPerPage > 0 ? reply.countPerPage : PER_PAGE;
    const int last = std::max(1, (reply.totalCount + perPage - 1) / perPage);
    if (UiPage* page = _pageHandler.Get()) page->Init(std::max(1, reply.page), 1, last, "");
}

// A player whose slot cannot be spawned is skipped.
void UiFriendInviteWindow::SpawnPlayerSlot(const NetPlayerOverviewData& player) {
    auto* slot = SpawnSlot<UiPlayerSearchSlot>(PLAYER_SLOT_NAME, ContentOf(_scrollRect.Get()));
    if (!slot) return;
    _slots.emplace_back(slot);
    slot->pid = player.pid;
    slot->SetNickName(player.name);
    slot->SetPlayerLevel(player.level);
    slot->SetConnectTime(player.last_login_date);
    if (engine::Button* button = slot->GetButton()) {
        // A pooled slot can still carry the listener of an earlier player; without this, one tap
        // could send a request for both.
        button->OnClick().RemoveAllListeners();
        engine::Ref<UiFriendInviteWindow> self(this);
        // Copied because the listener runs long after `player`, a reference into the reply, may be
        // gone.
        const int64_t pid = player.pid;
        button->OnClick().AddListener([self, pid] { if (self) self->SendRequestFriend(pid); });
    }
}

// Empty references are skipped, and the list is cleared so that no slot is given back twice.
void UiFriendInviteWindow::DespawnPlayerSlot() {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (auto& ref : _slots)
        if (UiPlayerSearchSlot* slot = ref.Get()) pools.DespawnUiPrefab(&slot->Owner().GetTransform());
    _slots.clear();
}

void UiFriendInviteWindow::SendRequestFriend(int64_t pid) {
    // The facade refuses a friend or a pending request with its toast before anything is sent.
    engine::Ref<UiFriendInviteWindow> self(this);
    OnlineManager::Instance().SendRequestFriend(pid, [self](RESULT_CODE code) {
        if (UiFriendInviteWindow* window = self.Get()) window->OnReceiveRequestFriend(code);
    });
}

// Success changes nothing here: the player's slot stays in the list.
void UiFriendInviteWindow::OnReceiveRequestFriend(RESULT_CODE code) {
    if (code != RESULT_CODE::OK) SetErrorMessage(code);
}

// Codes other than these two show no message.
void UiFriendInviteWindow::SetErrorMessage(RESULT_CODE code) {
    if (code == RESULT_CODE::ERR_ALREADY_EXIST) UiUtil::SetSimpleMessage("이미 친구 신청을 보낸 플레이어입니다.");
    else if (code == RESULT_CODE::ERR_NOT_EXIST_PLAYER) UiUtil::SetSimpleMessage("플레이어를 찾을 수 없습니다.");
}

void UiFriendInviteWindow::OnChangePage(int page) {
    // A change during the lock is dropped, not queued.
    if (_pageLocked) return;
    if (UiPage* control = _pageHandler.Get()) control->SetBannedPageChange(true);
    Search(page);
    // Set before the routine starts, so that the routine's own reset can only come afterwards.
    _pageLocked = true;
    _cachedRefreshList = StartRoutine(PageLock());
}

// The lock lasts a fixed half second from the page change, whether or not the reply has arrived.
engine::Routine UiFriendInviteWindow::PageLock() {
    co_await CoroutineManager::Waitforseconds(LIMIT_DLEAY_PACKET);
    if (UiPage* control = _pageHandler.Get()) control->SetBannedPageChange(false);
    _pageLocked = false;
}

void UiFriendInviteWindow::StopPageLock() {
    // A routine left running would end a later lock early. If the window quit 0.2 s into a lock
    // and a new one began at 0.3 s, the old routine would lift it at 0.5 s, after only 0.2 s.
    if (_pageLocked) StopRoutine(_cachedRefreshList);
    _pageLocked = false;
    if (UiPage* control = _pageHandler.Get()) control->SetBannedPageChange(false);
}

// ---- received requests and friends

void UiFriendListTabWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    // Both list tabs share this method, and the prefix selects their nodes, such as "requestPage"
    // or "removePage".
    const std::string prefix = ListsRequests() ? "request" : "remove";
    _pageHandler = BindNode<UiPage>(prefix + "Page", true);
    _scrollRect = BindNode<engine::ScrollRect>(prefix + "Scroll");
    _stateInstances[0] = BindObject(prefix + "StateNone", true);
    _stateInstances[1] = BindObject(prefix + "StateNormal", true);
    engine::Ref<UiFriendListTabWindow> self(this);
    if (UiPage* page = _pageHandler.Get()) page->SetEventOnPageChange([self](int32_t p) { if (self) self->OnChangePage(p); });
}

void UiFriendListTabWindow::Open() {
    UiBaseWindow::Open();
    // Must come first: it fills the ids and sets the page control, while Refersh(false) only draws
    // slots from them.
    InitilizeFriendList();
    Refersh(false);
}

void UiFriendListTabWindow::SetState(STATE_TYPE state) {
    _state = state;
    SetStates(_stateInstances, static_cast<int>(state));
}

// Takes a snapshot of the ids, so later changes in the handler stay unseen until this runs again.
void UiFriendListTabWindow::InitilizeFriendList() {
    FriendHandler& handler = FriendUtil::Handler();
    const auto& source = ListsRequests() ? handler.RequestFriendData : handler.FriendData;
    _requestedPid.clear();
    for (const auto& [pid, data] : source) _requestedPid.push_back(pid);
    // Equal dates fall back to the id, which keeps the order the same at each rebuild: of ids 7
    // and 12 with one date, 7 comes first.
    std::sort(_requestedPid.begin(), _requestedPid.end(), [](int64_t a, int64_t b) {
        const int order = FriendUtil::SortRegisterDate(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    const int last = UiFriendPopupWindow::PageCount(static_cast<int>(_requestedPid.size()), PER_PAGE);
    if (UiPage* page = _pageHandler.Get()) page->Init(1, 1, last, "");
    SetState(_requestedPid.empty() ? STATE_TYPE::NONE : STATE_TYPE::NORMAL);
}

void UiFriendListTabWindow::Refersh(bool isChange) {
    UiPage* control = _pageHandler.Get();
    // Read before InitilizeFriendList, which sets the control back to page 1. Without a control,
    // page 1 is assumed.
    const int current = control ? std::max(1, control->CurrentPage()) : 1;
    // Without a change the ids are not rebuilt, only the slots are drawn.
    if (!isChange) {
        SetPage(ListsRequests() ? 1 : current);
        return;
    }
    InitilizeFriendList();
    if (_requestedPid.empty()) {
        ClearPlayerSlot();
        SetState(STATE_TYPE::NONE);
        return;
    }
    const int last = UiFriendPopupWindow::PageCount(static_cast<int>(_requestedPid.size()), PER_PAGE);
    // Removing the last friend on a page can make that page vanish: from page 3 with `last` now 2,
    // min(3, 2) shows page 2.
    const int shown = ListsRequests() ? 1 : std::min(current, last);
    SetPage(shown);
    // The rebuild left the control on page 1, so it is moved to the page just drawn.
    if (control) control->SetPage(shown);
}

void UiFriendListTabWindow::SetPage(int page) {
    ClearPlayerSlot();
    engine::Transform* parent = ContentOf(_scrollRect.Get());
    // Pages count from 1: page 2 covers indexes 4 to 7, and the last page ends where the ids do.
    for (int i = (page - 1) * PER_PAGE; i < page * PER_PAGE && i < static_cast<int>(_requestedPid.size()); ++i) {
        // A page below 1 gives negative indexes, which must not reach the vector; page 0 would
        // draw nothing.
        if (i < 0) continue;
        // An id without data is skipped and not replaced, so a page can show fewer than 4 slots.
        if (const FriendPlayerData* data = FriendUtil::FindFriend(_requestedPid[static_cast<size_t>(i)]))
            if (UiPlayerSlot* slot = AddPlayerSlot(*data, parent)) _slots.emplace_back(slot);
    }
}

// Has to run before `_slots` is refilled, since that list tells which slots to give back to the
// pool.
void UiFriendListTabWindow::ClearPlayerSlot() {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (auto& ref : _slots)
        if (UiPlayerSlot* slot = ref.Get()) pools.DespawnUiPrefab(&slot->Owner().GetTransform());
    _slots.clear();
}

// Refersh rereads FriendHandler, so the handler must already hold the change when this is called.
// Any other code leaves the list as it is.
void UiFriendListTabWindow::OnReceiveChange(RESULT_CODE code) {
    if (code == RESULT_CODE::OK) Refersh(true);
}

UiPlayerSlot* UiFriendRequestWindow::AddPlayerSlot(const FriendPlayerData& data, engine::Transform* parent) {
    auto* slot = SpawnSlot<UiFriendRequestSlot>(SlotName(), parent);
    if (!slot) return nullptr;
    slot->pid = data.PID;
    slot->SetNickName(data.NickName);
    slot->SetPlayerLevel(data.Level);
    engine::Ref<UiFriendListTabWindow> self(this);
    const int64_t pid = data.PID;
    // Each listener keeps its own copy of this callback, as the taps come after this method has
    // returned.
    const auto answer = [self](RESULT_CODE code) { if (self) self->OnReceiveChange(code); };
    if (engine::Button* reject = slot->GetRejectButton()) {
        reject->OnClick().RemoveAllListeners();
        reject->OnClick().AddListener([pid, answer] { OnlineManager::Instance().SendRejectFriend(pid, answer); });
    }
    if (engine::Button* approve = slot->GetApproveButton()) {
        approve->OnClick().RemoveAllListeners();
        approve->OnClick().AddListener([pid, answer] { OnlineManager::Instance().SendAcceptFriend(pid, answer); });
    }
    return slot;
}

// Unlike the request slot, whose buttons go through OnlineManager, this one sends through the
// window's own SendRejectFriend.
UiPlayerSlot* UiFriendRemoveWindow::AddPlayerSlot(const FriendPlayerData& data, engine::Transform* parent) {
    auto* slot = SpawnSlot<UiFriendRemoveSlot>(SlotName(), parent);
    if (!slot) return nullptr;
    slot->pid = data.PID;
    slot->SetNickName(data.NickName);
    slot->SetPlayerLevel(data.Level);
    if (engine::Button* remove = slot->GetRejectButton()) {
        remove->OnClick().RemoveAllListeners();
        engine::Ref<UiFriendRemoveWindow> self(this);
        const int64_t pid = data.PID;
        remove->OnClick().AddListener([self, pid] { if (self) self->SendRejectFriend(pid); });
    }
    return slot;
}

void UiFriendRemoveWindow::SendRejectFriend(int64_t pid) {
    engine::Ref<UiFriendRemoveWindow> self(this);
    NetRejectFriend::Take()->Send(pid, [self](NetRejectFriend& reply) {
        if (reply.resultCode != static_cast<int32_t>(RESULT_CODE::OK)) return;
        // The friend must leave the local store before Refersh rereads it. The removal and the
        // message happen even if the window is gone by then; only the redraw needs it.
        FriendUtil::RemoveFriend(reply.friend_.friend_pid);
        UiUtil::SetSimpleMessage(REMOVED_TEXT);
        if (UiFriendRemoveWindow* window = self.Get()) window->Refersh(true);
    });
}

// ---- the popup

void UiFriendManagementPopupWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _uiFriendInviteWindow = BindNode<UiFriendInviteWindow>("_uiFriendInviteWindow");
    _uiFriendRequestWindow = BindNode<UiFriendRequestWindow>("_uiFriendRequestWindow");
    _uiFriendRemoveWindow = BindNode<UiFriendRemoveWindow>("_uiFriendRemoveWindow");
    engine::Ref<UiFriendManagementPopupWindow> self(this);
    // The index doubles as the TAB_TYPE value: "buttonTab0" opens the search, 1 the requests and 2
    // the friends.
    for (int i = 0; i < 3; ++i) {
        if (auto* tab = BindNode<engine::Button>("buttonTab" + std::to_string(i), true))
            tab->OnClick().AddListener([self, i] { if (self) self->OnClickTabMenu(i); });
        _tabMarks[i] = BindObject("tabMark" + std::to_string(i), true);
    }
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiFriendManagementPopupWindow::Open() {
    UiBaseWindow::Open();
    SetGroupWindowTab(TAB_TYPE::Invite);
}

// Closes the open tab too, and MAX then stands for no tab.
void UiFriendManagementPopupWindow::Quit() {
    UiBaseWindow::Quit();
    if (UiBaseWindow* current = _currentWindow.Get()) current->Quit();
    _currentWindow.Reset();
    _currentTabType = TAB_TYPE::MAX;
}

void UiFriendManagementPopupWindow::SetGroupWindowTab(TAB_TYPE tab) {
    // The old tab quits before the next one opens, so the search tab has given back its slots and
    // ended its lock by then. Choosing the current tab again closes and reopens it.
    if (UiBaseWindow* current = _currentWindow.Get()) current->Quit();
    // The casts give the branches one common pointer type. A value outside the three tabs yields
    // null: no tab opens and no mark is lit.
    UiBaseWindow* next = tab == TAB_TYPE::Invite    ? static_cast<UiBaseWindow*>(_uiFriendInviteWindow.Get())
                         : tab == TAB_TYPE::Request ? static_cast<UiBaseWindow*>(_uiFriendRequestWindow.Get())
                         : tab == TAB_TYPE::Remove  ? static_cast<UiBaseWindow*>(_uiFriendRemoveWindow.Get())
                                                    : nullptr;
    _currentWindow = next;
    _currentTabType = tab;
    for (int i = 0; i < 3; ++i)
        if (engine::SceneObject* mark = _tabMarks[i].Get()) mark->SetActive(i == static_cast<int>(tab));
    if (next) next->Open();
}
