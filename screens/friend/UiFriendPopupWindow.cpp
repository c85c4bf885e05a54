// The friend popup: the throttled friend list request, the slots of the current page and the greeting.
#include "screens/friend/UiFriendPopupWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/pools/GameObjectPoolManager.h"
#include "core/time/TimeManager.h"
#include "core/util/DateUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetListFriend.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "player/social/FriendUtil.h"
#include "screens/friend/UiFriendManagementPopupWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiPage.h"
#include "ui/widgets/UiPlayerSlot.h"

// Shows the player's friends one page at a time, filled from the shared friend state in FriendUtil
// and not from the network reply itself. Open shows the loading look, measures how many slots fit
// and then either sends the list request or, when one went out recently, draws the stored friends.
// A reply is first merged into FriendUtil and then takes the same refresh path, which clamps the
// page, sets up the page control and rebuilds the slots. Slots come from the object pool and are
// tracked in _slotInstances, so a rebuild or Quit can give them back.
void UiFriendPopupWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _stateInstance[0] = BindObject("stateLoading", true);
    _stateInstance[1] = BindObject("stateEmpty", true);
    _stateInstance[2] = BindObject("stateNormal", true);
    _scrollFriendList = BindNode<engine::ScrollRect>("_scrollFriendList");
    _labelFriendCount = BindNode<engine::Label>("_labelFriendCount");
    _labelFriendPoint = BindNode<engine::Label>("_labelFriendPoint", true);
    _friendPage = BindNode<UiPage>("_friendPage", true);
    _bodyRectTransform = BindNode<engine::RectTransform>("_bodyRectTransform", true);
    engine::Ref<UiFriendPopupWindow> self(this);
    // Skips a button the template does not have. The listener holds a Ref and not a bare this, so
    // a click that arrives after the popup is gone does nothing.
    const auto bind = [&](std::string_view node, void (UiFriendPopupWindow::*handler)()) {
        if (auto* button = BindNode<engine::Button>(node, true))
            button->OnClick().AddListener([self, handler] { if (self) (self.Get()->*handler)(); });
    };
    bind("buttonAddFriend", &UiFriendPopupWindow::OnClickAddFriend);
    bind("buttonAllHeart", &UiFriendPopupWindow::OnClickAllHeart);
    // OnClickX is inherited; a pointer to a base class member converts to the handler type, so it
    // can share the same helper.
    bind("buttonClose", &UiFriendPopupWindow::OnClickX);
}

// The loading look comes first because the refresh that may follow at once replaces it with EMPTY
// or NORMAL. The page size must be known before the request, as both the throttled path and the
// reply divide the friends by it.
void UiFriendPopupWindow::Open() {
    UiBaseWindow::Open();
    SetState(STATE_TYPE::LOADING);
    InitializeFriendList();
    RequestFriendList();
}

void UiFriendPopupWindow::Quit() {
    UiBaseWindow::Quit();
    ClearPlayerSlot();
}

// The enum value doubles as the index into _stateInstance, so the order in which OnCreate binds
// the objects must match STATE_TYPE. One pass switches the chosen object on and the others off.
void UiFriendPopupWindow::SetState(STATE_TYPE state) {
    _state = state;
    for (int i = 0; i < 3; ++i)
        if (engine::SceneObject* object = _stateInstance[i].Get()) object->SetActive(static_cast<int>(state) == i);
}

// Runs again on each call until a reply has set _isInitilzed; from then on the page size and the
// page handler stay as they are.
void UiFriendPopupWindow::InitializeFriendList() {
    if (_isInitilzed) return;
    const engine::RectTransform* body = _bodyRectTransform.Get();
    const float height = body ? body->GetRect().height : 0;
    // Rounds to the nearest whole slot: a body 800 high gives 5.16 and so 5 slots, one 860 high
    // gives 5.55 and so 6. A missing body counts as height 0, and the lower bound of 1 keeps the
    // later page arithmetic valid.
    _perPageSlotCount = std::max(1, static_cast<int>(std::lround(height / SLOT_HEIGHT)));
    engine::Ref<UiFriendPopupWindow> self(this);
    if (UiPage* page = _friendPage.Get()) page->SetEventOnPageChange([self](int32_t p) { if (self) self->OnChangePage(p); });
}

void UiFriendPopupWindow::RequestFriendList() {
    TimeManager& clock = TimeManager::Instance();
    const float since = clock.GetIntervalTime(PACKET_SEND_TIMER);
    // An interval of 0 does not count as recent and lets the request go out. Within the limit the
    // stored friends are drawn instead, which also ends the loading look.
    if (since != 0 && since < FriendUtil::UPDATE_FRIEND_LIST_TIME) {
        RefreshFriendList();
        return;
    }
    // Marked when sending and not when the reply arrives, so reopening the popup while the request
    // is under way does not send another.
    clock.AddTime(PACKET_SEND_TIMER);
    engine::Ref<UiFriendPopupWindow> self(this);
    // The reply may come after the popup is destroyed; the Ref then yields null and the reply is
    // dropped.
    NetListFriend::Take()->Send([self](NetListFriend& reply) {
        if (UiFriendPopupWindow* popup = self.Get()) popup->OnReceiveFriendList(reply);
    });
}

void UiFriendPopupWindow::OnReceiveFriendList(NetListFriend& reply) {
    _isInitilzed = true;
    // Friends go in before the online list is read, because FindFriend has to find the new ones
    // too. Online ids without a stored friend are skipped.
    for (const NetFriendData& entry : reply.friendList) FriendUtil::AddFriend(entry);
    for (int64_t pid : reply.onlinePidList)
        if (FriendPlayerData* known = FriendUtil::FindFriend(pid)) known->SetIsOnline(true);
    for (const NetPlayerOverviewData& overview : reply.friendOverviewList) FriendUtil::AddFriendOverViewData(overview);
    RefreshFriendList();
}

// Divides rounding up: 10 friends at 5 a page give 14 / 5 = 2 pages, 11 give 15 / 5 = 3. No
// friends still give one page, so the clamp in RefreshFriendList has a valid range.
int UiFriendPopupWindow::PageCount(int count, int perPage) {
    if (perPage <= 0) return 1;
    return std::max(1, (count + perPage - 1) / perPage);
}

void UiFriendPopupWindow::RefreshFriendList() {
    const auto& friends = FriendUtil::Handler().FriendData;
    const int count = static_cast<int>(friends.size());
    const int pages = PageCount(count, _perPageSlotCount);
    // The list may have shrunk since the last refresh: page 3 becomes page 2 when only two pages
    // are left.
    _page = std::clamp(_page, 1, pages);
    if (UiPage* page = _friendPage.Get()) page->Init(_page, 1, pages, "");
    RefreshPage(_page);
}

// Rebuilds the slots for one page; both a full refresh and the page control's change event end
// here. The count label gets the total number of friends, not the number on this page.
void UiFriendPopupWindow::RefreshPage(int page) {
    // The page the control shows is the page that is filled: the friends of that page only.
    ClearPlayerSlot();
    const auto& friends = FriendUtil::Handler().FriendData;
    SetFriendCount(static_cast<int>(friends.size()));
    _page = std::max(1, page);
    const int perPage = std::max(1, _perPageSlotCount);
    int index = 0;
    for (const auto& [pid, data] : friends) {
        // With 5 a page, page 2 takes indexes 5 to 9. The index also advances over null entries,
        // because they are part of the size from which the page count was derived.
        if (index >= (_page - 1) * perPage && index < _page * perPage && data) SpawnPlayerSlot(*data);
        ++index;
    }
    ShowFriendPoint();
}

// Also decides between the empty and the normal look, so this is the step that takes the popup out
// of LOADING.
void UiFriendPopupWindow::SetFriendCount(int count) {
    SetState(count == 0 ? STATE_TYPE::EMPTY : STATE_TYPE::NORMAL);
    if (engine::Label* label = _labelFriendCount.Get())
        label->SetText(engine::Format(COUNT_FORMAT, count, FriendUtil::MAX_FIREND_COUNT));
}

bool UiFriendPopupWindow::IsGreetedRecently(DateTime lastGreet, DateTime now) {
    return DateUtil::GetDaysDiff(now, lastGreet) < 2;
}

void UiFriendPopupWindow::SpawnPlayerSlot(const FriendPlayerData& data) {
    engine::ScrollRect* scroll = _scrollFriendList.Get();
    engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    engine::Transform* spawned = GameObjectPoolManager::Instance().SpawnUiPrefab(std::string(PLAYER_SLOT_NAME), content);
    UiPlayerFriendSlot* slot = spawned ? spawned->Owner().GetComponent<UiPlayerFriendSlot>() : nullptr;
    if (!slot) return;
    // A slot from the pool need not be placed after its siblings; moving it to the end keeps the
    // list in the order of the friend loop.
    spawned->Owner().SetAsLastSibling();
    // Recorded before it is filled, so that ClearPlayerSlot can return it to the pool.
    _slotInstances.emplace_back(slot);
    slot->pid = data.PID;
    slot->SetNickName(data.NickName);
    slot->SetConnectTime(data.LastLoginDate);
    slot->SetPlayerLevel(data.Level);
    slot->SetEnableReceived(IsGreetedRecently(data.LastGreetDate, TimeManager::Instance().UTCNow()));
    slot->OnExpireHeartTime();
}

// Slots that no longer exist are skipped. Emptying the list afterwards makes a second call
// harmless, as when Quit is followed by the rebuild of the next opening.
void UiFriendPopupWindow::ClearPlayerSlot() {
    GameObjectPoolManager& pools = GameObjectPoolManager::Instance();
    for (engine::Ref<UiPlayerFriendSlot>& ref : _slotInstances)
        if (UiPlayerFriendSlot* slot = ref.Get()) pools.DespawnUiPrefab(&slot->Owner().GetTransform());
    _slotInstances.clear();
}

// Changes only the slots on screen and stores nothing in the friend data. The next RefreshPage
// works the marks out again from each friend's LastGreetDate.
void UiFriendPopupWindow::RefreshFriendPoint() {
    for (engine::Ref<UiPlayerFriendSlot>& ref : _slotInstances)
        if (UiPlayerFriendSlot* slot = ref.Get()) slot->SetEnableReceived(true);
    ShowFriendPoint();
}

void UiFriendPopupWindow::ShowFriendPoint() {
    if (engine::Label* label = _labelFriendPoint.Get()) {
        const NetPlayerData* player = UserManager::Instance().PlayerData.get();
        label->SetText(std::to_string(player ? player->friend_coin : 0));
    }
}

// Only starts the greeting; marks and points change when RefreshFriendPoint is called.
void UiFriendPopupWindow::OnClickAllHeart() { OnlineManager::Instance().SendGreeetFriends(); }

void UiFriendPopupWindow::OnClickAddFriend() {
    MainUiController* root = UiUtil::GetMainUiController();
    UiFriendManagementPopupWindow* manage = root ? root->UiFriendManagementPopupWindow() : nullptr;
    if (!manage) return;
    engine::Ref<UiFriendPopupWindow> self(this);
    // Set before opening so that the callback is in place for the closing. This popup may itself
    // be closed or gone by then, in which case no slots are spawned. The refresh reads the stored
    // friends and sends no request.
    manage->SetQuitCallBack([self] { if (self && self->IsOpen(true)) self->RefreshFriendList(); });
    manage->Open();
}
