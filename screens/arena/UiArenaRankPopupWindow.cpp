// The arena screen: its requests and replies, the ranking page lock and today's record.
#include "screens/arena/UiArenaRankPopupWindow.h"

#include "core/coroutine/CoroutineManager.h"
#include "core/time/TimeManager.h"
#include "data/enums/JobType.h"
#include "data/enums/ResultCode.h"
#include "engine/base/Log.h"
#include "engine/pool/SpawnPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetArenaRequests.h"
#include "player/UserManager.h"
#include "screens/arena/UiArenaHistoryPopupWindow.h"
#include "screens/arena/UiArenaRankSlot.h"
#include "screens/arena/UiArenaRewardPopupWindow.h"
#include "screens/arena/UiArenaTryPopupWindow.h"
#include "screens/lobby/UiUtilHeader.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiPage.h"
#include "ui/widgets/UiTemplateSpawn.h"

namespace {
// Runs the arena screen by request and reply: opening it sends three independent requests, and
// each reply fills its own part, the player's row, the ranking list or the win count, in whatever
// order they arrive. Reply callbacks hold an engine::Ref and do nothing once it no longer yields
// the window. Ranking rows come from a pool and are tracked in _rankSlots, which is emptied before
// a refill and on quitting. A page change starts a timed lock whose handle in _cachedRefreshList
// doubles as the locked flag. History replies set the win count, battle results raise it, and both
// redraw the record through RefreshWinRate.
bool SameUtcDay(DateTime a, DateTime b) { return a.Date().Ticks() == b.Date().Ticks(); }
} // namespace

void UiArenaRankPopupWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _myRankSlot = BindNode<UiArenaRankSlot>("myRankSlot");
    _pageHandler = BindNode<UiPage>("pageHandler");
    _lbWinRate = BindNode<engine::Label>("lbWinRate");
    _scrollRect = BindNode<engine::ScrollRect>("scrollRect");
    // The pool has to exist before the first ranking reply, which shows no rows when it finds
    // none.
    _spawnPool = Owner().AddComponent<engine::SpawnPool>();
    engine::Ref<UiArenaRankPopupWindow> self(this);
    if (UiPage* page = _pageHandler.Get())
        page->SetEventOnPageChange([self](int32_t index) { if (self) self->OnChangePage(index); });
    // Ties a button name to a member function. A name that yields no button is skipped, so the
    // other buttons still get their listeners.
    const auto bind = [&](std::string_view name, void (UiArenaRankPopupWindow::*handler)()) {
        if (auto* button = BindNode<engine::Button>(name, true))
            button->OnClick().AddListener([self, handler] { if (UiArenaRankPopupWindow* w = self.Get()) (w->*handler)(); });
    };
    bind("buttonShop", &UiArenaRankPopupWindow::OnClickShopButton);
    bind("buttonReward", &UiArenaRankPopupWindow::OnClickRewardButton);
    bind("buttonTry", &UiArenaRankPopupWindow::OnClickArenaTry);
    bind("buttonHistory", &UiArenaRankPopupWindow::OnClickArenaHistory);
    bind("buttonClose", &UiArenaRankPopupWindow::OnClickX);
}

void UiArenaRankPopupWindow::Open() {
    UiBaseWindow::Open();
    UiUtil::OpenHeaderResource(this, RESOURCE_COIN_FLAG::DIAMOND, TITLE);
    RefreshPlayerData();
    RefreshRankData();
    // Draws the record at once with the win count held so far; the history reply draws it again
    // with the server's count.
    RefreshWinRate();
    engine::Ref<UiArenaRankPopupWindow> self(this);
    NetGetArenaHistoryList::Take()->Send([self](NetGetArenaHistoryList& reply) {
        if (UiArenaRankPopupWindow* window = self.Get()) window->OnReceiveArenaHistory(reply);
    });
}

void UiArenaRankPopupWindow::Quit() {
    UiBaseWindow::Quit();
    ClearRankSlots();
    EndPageLock();
}

void UiArenaRankPopupWindow::OnDisplay(bool isActive) {
    UiBaseWindow::OnDisplay(isActive);
    // Hiding the window ends the lock early, so releasing the selector does not depend on the
    // routine finishing while hidden.
    if (!isActive) EndPageLock();
}

void UiArenaRankPopupWindow::RefreshPlayerData() {
    engine::Ref<UiArenaRankPopupWindow> self(this);
    NetGetMyArenaRankingAndScore::Take()->Send([self](NetGetMyArenaRankingAndScore& reply) {
        if (UiArenaRankPopupWindow* window = self.Get()) window->OnReceiveArenaMyRank(reply);
    });
}

// Fills the own row from one of two sources: the server's snapshot on OK, or the local player data
// when the server has no entry. Any other code leaves the row as it was. Battle point and job come
// from the local store in both filled cases.
void UiArenaRankPopupWindow::OnReceiveArenaMyRank(NetGetMyArenaRankingAndScore& reply) {
    UiArenaRankSlot* row = _myRankSlot.Get();
    if (!row) return;
    UserManager& store = UserManager::Instance();
    const NetPlayerData& player = store.PlayerOrEmpty();
    if (reply.resultCode == static_cast<int32_t>(RESULT_CODE::OK)) {
        row->SetNickName(reply.playerSnapshot.name);
        row->SetLevel(reply.playerSnapshot.level);
        row->SetRank(reply.ranking);
        row->SetScore(reply.score);
    } else if (reply.resultCode == static_cast<int32_t>(RESULT_CODE::ERR_NOT_EXIST)) {
        row->SetNickName(player.name);
        row->SetLevel(player.level);
        // The row draws 0 as "-" for rank and score alike, so a player without an entry gets two
        // dashes.
        row->SetRank(0);
        row->SetScore(0);
    } else {
        engine::Log::Warning("UiArenaRankPopupWindow: own rank refused with " + std::to_string(reply.resultCode));
        return;
    }
    row->SetBattlePoint(store.BattlePoint());
    row->SetJob(store.JobType);
}

void UiArenaRankPopupWindow::RefreshRankData() { SendRankPage(1); }

// Pages count from 1. PAGE_COUNT is sent as the page size, and the reply handler computes ranks
// with the same constant, so the two must stay equal.
void UiArenaRankPopupWindow::SendRankPage(int page) {
    engine::Ref<UiArenaRankPopupWindow> self(this);
    NetGetArenaRankList::Take()->Send(page, PAGE_COUNT, [self](NetGetArenaRankList& reply) {
        if (UiArenaRankPopupWindow* window = self.Get()) window->OnReceiveArenaRankList(reply);
    });
}

// Drops the references even when there is no pool, so _rankSlots does not keep rows that were
// handed back.
void UiArenaRankPopupWindow::ClearRankSlots() {
    engine::SpawnPool* pool = _spawnPool.Get();
    for (const auto& ref : _rankSlots)
        if (UiArenaRankSlot* row = ref.Get(); row && pool) pool->Despawn(&row->Owner());
    _rankSlots.clear();
}

void UiArenaRankPopupWindow::OnReceiveArenaRankList(NetGetArenaRankList& reply) {
    // The reply has no result code: a request that got no reply keeps the page on screen.
    if (reply.Failed()) return;
    UiUtil::ResetScrollPosition(_scrollRect.Get());
    // The old rows go only once a usable reply is here, so the former page stays visible while the
    // request runs.
    ClearRankSlots();
    engine::SpawnPool* pool = _spawnPool.Get();
    engine::ScrollRect* list = _scrollRect.Get();
    engine::RectTransform* content = list ? list->Content() : nullptr;
    if (pool && content) {
        for (size_t i = 0; i < reply.list.size(); ++i) {
            const NetArenaRankData& entry = reply.list[i];
            engine::SceneObject* object = SpawnUiTemplate(*pool, RANK_SLOT_NAME, content->GetTransform());
            UiArenaRankSlot* row = object ? object->GetComponent<UiArenaRankSlot>() : nullptr;
            // A row that cannot be made is skipped while i still advances, so the ranks of the
            // rows after it stay right.
            if (!row) continue;
            row->SetNickName(entry.name);
            row->SetScore(entry.score);
            // The rank is derived from the position, not read from the entry: on page 3 the entry
            // at i = 4 gets (3 - 1) * 10 + 4 + 1 = 25. This relies on the list being in rank
            // order.
            row->SetRank((reply.page - 1) * PAGE_COUNT + static_cast<int>(i) + 1);
            row->SetJob(static_cast<JOB_TYPE>(entry.job));
            row->SetBattlePoint(entry.battle_point);
            _rankSlots.emplace_back(row);
        }
    }
    // Page and upper bound come from the reply, not from the page asked for, so the selector
    // agrees with the list shown. It is updated even when no rows could be made.
    if (UiPage* page = _pageHandler.Get()) page->Init(reply.page, 1, reply.totalPage, {});
}

// A change that arrives during the lock is dropped, not queued. The selector is banned as well, so
// it and the handle check both hold back further requests.
void UiArenaRankPopupWindow::OnChangePage(int page) {
    if (_cachedRefreshList) return;
    if (UiPage* selector = _pageHandler.Get()) selector->SetBannedPageChange(true);
    SendRankPage(page);
    _cachedRefreshList = StartRoutine(PageLock());
}

// Holds the lock for a fixed time, whether or not the reply has come by then. OnChangePage accepts
// pages again once the handle is cleared at the end.
engine::Routine UiArenaRankPopupWindow::PageLock() {
    co_await CoroutineManager::Waitforseconds(PAGE_LOCK_SECONDS);
    if (UiPage* selector = _pageHandler.Get()) selector->SetBannedPageChange(false);
    _cachedRefreshList.reset();
}

// May be called with no lock running; the selector is then simply released. A running routine is
// stopped before its handle is dropped, or it could wake later and lift a newer lock.
void UiArenaRankPopupWindow::EndPageLock() {
    if (_cachedRefreshList) StopRoutine(*_cachedRefreshList);
    _cachedRefreshList.reset();
    if (UiPage* selector = _pageHandler.Get()) selector->SetBannedPageChange(false);
}

// Losses are not stored but derived: 5 battles today with 3 wins show 5, 3 and 2. The battle count
// is read from the player data at each call.
void UiArenaRankPopupWindow::RefreshWinRate() {
    const int battles = UserManager::Instance().PlayerOrEmpty().today_arena_battle_count;
    if (engine::Label* label = _lbWinRate.Get())
        label->SetText(engine::Format(WIN_RATE_FORMAT, battles, _tortalWinCount, battles - _tortalWinCount));
}

// Replaces the win count instead of adding to it, so wins already counted by UpdateWinRate are not
// counted twice. A refused reply keeps the former count.
void UiArenaRankPopupWindow::OnReceiveArenaHistory(NetGetArenaHistoryList& reply) {
    if (reply.resultCode != static_cast<int32_t>(RESULT_CODE::OK)) return;
    const int64_t pid = UserManager::Instance().Pid;
    const DateTime now = TimeManager::Instance().UTCNow();
    int wins = 0;
    // Only fights the player started are counted, so a successful defence adds nothing. Days are
    // compared in UTC: at 00:01 a win from 23:59 is already yesterday's and drops out.
    for (const NetArenaHistoryData& fight : reply.list)
        if (fight.attacker_pid == pid && fight.win_flag == 1 && SameUtcDay(fight.reg_date.ToUniversalTime(), now)) ++wins;
    _tortalWinCount = wins;
    RefreshWinRate();
}

// Takes values the caller already has, so no request is sent. Level and job keep what they showed.
void UiArenaRankPopupWindow::UpdatePlayerData(const NetArenaRankData& rankData, int rank) {
    UiArenaRankSlot* row = _myRankSlot.Get();
    if (!row) return;
    row->SetNickName(rankData.name);
    row->SetRank(rank);
    row->SetBattlePoint(rankData.battle_point);
    row->SetScore(rankData.score);
}

// A loss changes no counter here. It shows only through the battle count in the player data, which
// has to be up to date before this call.
void UiArenaRankPopupWindow::UpdateWinRate(bool isWin) {
    if (isWin) ++_tortalWinCount;
    RefreshWinRate();
}

void UiArenaRankPopupWindow::OnClickShopButton() {
    MainUiController* root = UiUtil::GetMainUiController();
    // The shop belongs to the town screens: it is reached by its registry key.
    if (UiBaseWindow* shop = root ? root->WindowByKey("UiTownShopWindow") : nullptr) {
        // Later siblings are drawn on top, so the shop is moved to the end before it opens.
        shop->Owner().SetAsLastSibling();
        shop->Open();
    }
}

void UiArenaRankPopupWindow::OnClickRewardButton() {
    MainUiController* root = UiUtil::GetMainUiController();
    if (UiArenaRewardPopupWindow* popup = root ? root->UiArenaRewardPopupWindow() : nullptr) popup->Open();
}

void UiArenaRankPopupWindow::OnClickArenaTry() {
    MainUiController* root = UiUtil::GetMainUiController();
    if (UiArenaTryPopupWindow* popup = root ? root->UiArenaTryPopupWindow() : nullptr) popup->Open();
}

void UiArenaRankPopupWindow::OnClickArenaHistory() {
    MainUiController* root = UiUtil::GetMainUiController();
    if (UiArenaHistoryPopupWindow* popup = root ? root->UiArenaHistoryPopupWindow() : nullptr) popup->Open();
}

std::string UiArenaRankPopupWindow::WinRateText() const {
    const engine::Label* label = _lbWinRate.Get();
    return label ? label->Text() : std::string();
}
