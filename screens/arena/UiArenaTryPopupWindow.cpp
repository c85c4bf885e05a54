// The opponent list: its request and reply, the pages, the battle price check and the battle start.
#include "screens/arena/UiArenaTryPopupWindow.h"

#include <algorithm>

#include "data/enums/JobType.h"
#include "data/enums/ResultCode.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/pool/SpawnPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetArenaRequests.h"
#include "player/UserManager.h"
#include "screens/arena/UiArenaRankPopupWindow.h"
#include "screens/arena/UiArenaRankSlot.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiPage.h"
#include "ui/widgets/UiTemplateSpawn.h"

// Fetches the arena opponents, shows them a page at a time and turns a press on a row into a
// battle. Opening sends the request; the reply fills the opponent list and the kept snapshots,
// sets up the page selector and draws page one, and a page change redraws the rows from the same
// list. A row's button goes through the price check and, for a paid battle, a confirmation. What
// travels from there is only the opponent's pid, by which the battle start finds the snapshot.
// Callbacks hold a Ref to the window and test it before use.
void UiArenaTryPopupWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _pageHandler = BindNode<UiPage>("pageHandler");
    _scrollRect = BindNode<engine::ScrollRect>("scrollRect");
    _spawnPool = Owner().AddComponent<engine::SpawnPool>();
    engine::Ref<UiArenaTryPopupWindow> self(this);
    if (UiPage* page = _pageHandler.Get())
        page->SetEventOnPageChange([self](int32_t index) { if (self) self->OnChangePage(index); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiArenaTryPopupWindow::Open() {
    UiBaseWindow::Open();
    // Opened over the arena screen, which shares its canvas.
    Owner().SetAsLastSibling();
    // The reply can outlive the window, so the callback looks it up through the Ref instead of
    // capturing `this`.
    engine::Ref<UiArenaTryPopupWindow> self(this);
    NetGetArenaTargetList::Take()->Send([self](NetGetArenaTargetList& reply) {
        if (UiArenaTryPopupWindow* window = self.Get()) window->OnReceiveGetArenaTargetList(reply);
    });
}

void UiArenaTryPopupWindow::Quit() {
    UiBaseWindow::Quit();
    _playerDataInstances.clear();
    ClearRows();
}

// Rows go back to the pool, where a later SetPage can take them again, which is why SetPage strips
// their old listeners. A row that is already gone is skipped, and the list is emptied in either
// case.
void UiArenaTryPopupWindow::ClearRows() {
    engine::SpawnPool* pool = _spawnPool.Get();
    for (const auto& ref : _slotInstances)
        if (UiArenaTrySlot* row = ref.Get(); row && pool) pool->Despawn(&row->Owner());
    _slotInstances.clear();
}

// Division rounded up: 10 opponents give 19 / 10 = 1 page, 11 give 20 / 10 = 2. For 0 the division
// gives 0 and the max raises it to 1.
int UiArenaTryPopupWindow::PageCount(int count) { return std::max(1, (count + PAGE_COUNT - 1) / PAGE_COUNT); }

void UiArenaTryPopupWindow::OnReceiveGetArenaTargetList(NetGetArenaTargetList& reply) {
    // A refusal returns before anything is changed, so the opponents and rows already held stay as
    // they were.
    if (reply.resultCode != static_cast<int32_t>(RESULT_CODE::OK)) {
        engine::Log::Warning("UiArenaTryPopupWindow: opponents refused with " + std::to_string(reply.resultCode));
        return;
    }
    _playerDataInstances.clear();
    // The four lists are read together: an opponent needs an entry in each.
    const size_t count = std::min({reply.playerSnapshotList.size(), reply.rankingList.size(), reply.scoreList.size(),
                                   reply.battlePointList.size()});
    for (size_t i = 0; i < count; ++i) {
        const NetPlayerSnapshotData& snapshot = reply.playerSnapshotList[i];
        ArenaPlayerData opponent;
        opponent.SetPid(snapshot.pid)
            .SetJob(snapshot.job)
            .SetNickName(snapshot.name)
            .SetLevel(snapshot.level)
            .SetRank(reply.rankingList[i])
            .SetScore(reply.scoreList[i])
            .SetBattlePoint(reply.battlePointList[i])
            .SetIsNpc(false);
        _playerDataInstances.push_back(std::move(opponent));
    }
    // The whole snapshot list is kept, even where it is longer than `count`: SetArenaBattle
    // searches it by pid, not by index, so the two lists need not line up.
    _playerSnapshotDatas = reply.playerSnapshotList;
    // Ten opponents fill one page: an empty second page would only show an empty list.
    if (UiPage* page = _pageHandler.Get()) page->Init(1, 1, PageCount(static_cast<int>(_playerDataInstances.size())), {});
    // Draws page one directly, so the rows appear even without a page selector. A second call for
    // the same page only clears and rebuilds them.
    SetPage(1);
}

void UiArenaTryPopupWindow::OnChangePage(int page) { SetPage(page); }

// Pages count from 1: with 13 opponents, page 2 shows indices 10 to 12, and a page past the end
// leaves the list empty. The old rows are cleared before the checks, so they go even when nothing
// new can be drawn.
void UiArenaTryPopupWindow::SetPage(int page) {
    ClearRows();
    engine::SpawnPool* pool = _spawnPool.Get();
    engine::ScrollRect* list = _scrollRect.Get();
    engine::RectTransform* content = list ? list->Content() : nullptr;
    if (!pool || !content) return;
    // One price serves the whole page. SendTryBattle works it out again at the press, because the
    // day's battle count may have moved on since the rows were drawn.
    const Cost cost = TableUtil::GetArenaBattleCost(UserManager::Instance().PlayerOrEmpty().today_arena_battle_count);
    engine::Ref<UiArenaTryPopupWindow> self(this);
    // Page 0 would give -10, which as a size_t becomes a huge index; the clamp to 0 shows the
    // first page instead.
    const size_t first = static_cast<size_t>(std::max(0, (page - 1) * PAGE_COUNT));
    for (size_t i = first; i < first + PAGE_COUNT && i < _playerDataInstances.size(); ++i) {
        const ArenaPlayerData& opponent = _playerDataInstances[i];
        engine::SceneObject* object = SpawnUiTemplate(*pool, TRY_SLOT_NAME, content->GetTransform());
        UiArenaTrySlot* row = object ? object->GetComponent<UiArenaTrySlot>() : nullptr;
        if (!row) continue;
        // Each row goes on top, so the page's last opponent is listed first.
        object->SetAsFirstSibling();
        row->SetCost(cost);
        row->SetNickName(opponent.NickName.value_or(""));
        row->SetLevel(opponent.Level);
        row->SetRank(opponent.Rank);
        row->SetScore(opponent.Score);
        row->SetBattlePoint(opponent.BattlePoint);
        row->SetJob(static_cast<JOB_TYPE>(opponent.Job));
        if (engine::Button* button = row->GetTryButton()) {
            // A pooled row can still carry the listener of the opponent it showed before; without
            // this, one press would also act for that one.
            button->OnClick().RemoveAllListeners();
            // Captured by value: the opponent list is cleared on Quit and on a new reply, which
            // would leave a reference dangling.
            const ArenaPlayerData chosen = opponent;
            button->OnClick().AddListener([self, chosen] { if (self) self->SendTryBattle(chosen); });
        }
        _slotInstances.emplace_back(row);
    }
}

void UiArenaTryPopupWindow::SendTryBattle(const ArenaPlayerData& opponent) {
    UserManager& store = UserManager::Instance();
    const Cost cost = TableUtil::GetArenaBattleCost(store.PlayerOrEmpty().today_arena_battle_count);
    if (!store.IsEnoughCost(cost)) {
        UiUtil::SetSimpleMessage(UiUtil::ToText(cost, false) + std::string(SHORT_TEXT));
        return;
    }
    // The confirmation is answered later, when `opponent` may no longer exist, so only the pid is
    // carried into the callback.
    const int64_t pid = opponent.Pid;
    if (cost.RewardType == REWARD_TYPE::NONE) {
        SetArenaBattle(pid);
        return;
    }
    engine::Ref<UiArenaTryPopupWindow> self(this);
    UiUtil::SetMessage(UiUtil::ToText(cost, true) + std::string(CONFIRM_TEXT), {}, [self, pid](bool confirmed) {
        if (UiArenaTryPopupWindow* window = self.Get(); window && confirmed) window->SetArenaBattle(pid);
    }, MessageWindowType::TwoButton);
}

bool UiArenaTryPopupWindow::SetArenaBattle(int64_t pid) {
    const auto snapshot = std::find_if(_playerSnapshotDatas.begin(), _playerSnapshotDatas.end(),
                                       [pid](const NetPlayerSnapshotData& s) { return s.pid == pid; });
    // Without the opponent's copy there is nobody to fight: the battle is not started.
    if (snapshot == _playerSnapshotDatas.end()) {
        engine::Log::Warning("UiArenaTryPopupWindow: no kept copy of opponent " + std::to_string(pid) + "; no battle");
        return false;
    }
    MainUiController* root = UiUtil::GetMainUiController();
    UserManager& store = UserManager::Instance();
    // The target goes into the user manager before the battle UI opens, because the battle window
    // builds its battle definition from that manager. SetBattleInfo below has to come before
    // OpenBattleUi for the same reason.
    store.SetArenaTargetSnapShotData(*snapshot);
    Quit();
    if (UiArenaRankPopupWindow* rank = root ? root->UiArenaRankPopupWindow() : nullptr) rank->Quit();
    store.SetBattleInfo(BATTLE_TYPE::ARENA, 0);
    if (root) root->OpenBattleUi();
    return true;
}

// SetPage puts each new row on top, so the stored order runs opposite to the screen; sorting by
// sibling index restores top first. Rows that are gone are left out.
std::vector<UiArenaTrySlot*> UiArenaTryPopupWindow::Rows() const {
    std::vector<UiArenaTrySlot*> rows;
    for (const auto& ref : _slotInstances)
        if (UiArenaTrySlot* row = ref.Get()) rows.push_back(row);
    std::sort(rows.begin(), rows.end(),
              [](UiArenaTrySlot* a, UiArenaTrySlot* b) { return a->Owner().SiblingIndex() < b->Owner().SiblingIndex(); });
    return rows;
}
