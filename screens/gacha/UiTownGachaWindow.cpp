// The gacha NPC window's tabs and the banner windows' banners, draws, advert draw and tutorial mark.
#include "screens/gacha/UiTownGachaWindow.h"

#include <algorithm>
#include <string>

#include "core/time/TimeManager.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "core/coroutine/CoroutineManager.h"
#include "net/requests/NetGachaShopRequests.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "screens/gacha/UiGachaBannerSlot.h"
#include "screens/gacha/UiGachaResultWindow.h"
#include "screens/lobby/UiUtilHeader.h"
#include "screens/town/TownHostTabs.h"
#include "screens/tutorial/UiGachaTutorialEvent.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/framework/UiEventManager.h"
#include "ui/framework/UiNotifyTarget.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiSlotSpawn.h"

namespace {

// Drives the gacha window: a host with a costume tab, an equipment tab and the result view.
// Opening a tab fills it with banners from the group table, each bound to the first draw the
// player can pay. A click goes through TryGacha for the price check and confirmation, then to
// SendGacha, and replies are handed to the online manager. SetGachaResult shows the result over
// the current tab and opens that tab again when the result quits. The advert draw and the tutorial
// mark are handled by the tabs themselves.
const GachaTable::GachaData* FindGacha(int32_t id) { return TableManager::Instance().GachaTableData()->TryFindData(id); }

/// The first draw of `ids` whose first price the player can pay, else the last one; null for an empty list or a
/// missing row (logged).
const GachaTable::GachaData* ChooseDraw(const std::vector<int32_t>& ids) {
    const GachaTable::GachaData* chosen = nullptr;
    for (int32_t id : ids) {
        chosen = FindGacha(id);
        if (!chosen) {
            engine::Log::Error("gacha: no draw " + std::to_string(id));
            return nullptr;
        }
        // Stopping at the first payable draw makes list order the preference. If A and B are
        // listed and only B can be paid, B is chosen; if neither can, B is still returned, so the
        // banner has a price to show.
        if (chosen->cost_list.empty() || UserManager::Instance().IsEnoughCost(chosen->cost_list.front())) break;
    }
    return chosen;
}

// Without player data the level counts as 0, which locks every equipment banner with a limit of 1
// or more.
int32_t PlayerLevel() {
    const NetPlayerData* player = UserManager::Instance().PlayerData.get();
    return player ? player->level : 0;
}

} // namespace

// ---- UiGachaBannerWindow ----

void UiGachaBannerWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _scrollRect = BindNode<engine::ScrollRect>("scrollRect");
    _objectDisableAdGacha = BindObject("objectDisableAdGacha");
    _textAdGachaTimer = BindNode<engine::Label>("textAdGachaTimer");
    engine::Ref<UiGachaBannerWindow> self(this);
    // The Ref in the listener guards against a click after the window is gone.
    if (auto* ad = BindNode<engine::Button>("buttonAdGacha", true))
        ad->OnClick().AddListener([self] { if (self) self->OnClickAdSingleGacha(); });
}

void UiGachaBannerWindow::Open() {
    UiBaseWindow::Open();
    UiUtil::OpenHeaderResource(this, RESOURCE_COIN_FLAG::DIAMOND | RESOURCE_COIN_FLAG::MILEAGE_TOKEN, _def.title);
    // Banners are built at each opening, so their draws and locks follow the player's current
    // resources and level.
    InitializeGachaBanner();
    InitializeAdSingleGacha();
    // Opening ends the tutorial mode, so SetTutorial has to be called after Open; the banners it
    // marks are spawned here as well.
    _isPlayingTutorial = false;
}

void UiGachaBannerWindow::Quit() {
    UiBaseWindow::Quit();
    // Banners go back to the pool when the tab closes and are spawned again by the next Open.
    ClearSlot();
}

void UiGachaBannerWindow::ClearSlot() {
    // The pool's clear hook drops the banner's actions and its tutorial mark.
    UiUtil::DespawnUiSlots(_gachaSlotInstances);
    // The map refers to the same slots as the list. Left filled, it would let FindSlot and
    // RefreshAllBanners reach slots that are back in the pool.
    _gachaTableIdMappingSlot.clear();
}

// Null for a group that has no banner in this tab, for example one meant for another job.
UiGachaBannerSlot* UiGachaBannerWindow::FindSlot(int32_t groupIdx) const {
    auto it = _gachaTableIdMappingSlot.find(groupIdx);
    return it == _gachaTableIdMappingSlot.end() ? nullptr : it->second.Get();
}

bool UiGachaBannerWindow::SortGachaOrder(const GachaGroupTable::GachaGroupData& a,
                                         const GachaGroupTable::GachaGroupData& b) const {
    return a.gacha_order < b.gacha_order;
}

// Banners are open by default; the equipment tab overrides this with a level limit.
bool UiGachaBannerWindow::IsLocked(const GachaGroupTable::GachaGroupData&) const { return false; }

bool UiGachaEquipmentWindow::IsLocked(const GachaGroupTable::GachaGroupData& row) const {
    // The limit is inclusive: at level 20 a banner with limit 20 is open, at level 19 it is
    // locked.
    return row.limit_level > PlayerLevel();
}

// Open banners come first, by gacha_order, then the locked ones. At level 10, A (order 1, limit
// 20), B (order 2, limit 5) and C (order 1, limit 0) end up as C, B, A.
bool UiGachaEquipmentWindow::SortGachaOrder(const GachaGroupTable::GachaGroupData& a,
                                            const GachaGroupTable::GachaGroupData& b) const {
    const bool lockedA = IsLocked(a);
    const bool lockedB = IsLocked(b);
    if (lockedA != lockedB) return !lockedA;
    // Two locked banners keep their table order (the sort is stable).
    return !lockedA && a.gacha_order < b.gacha_order;
}

void UiGachaBannerWindow::InitializeGachaBanner() {
    // Slots of an earlier build go back first, so calling this again doesn't double the banners.
    ClearSlot();
    engine::ScrollRect* scroll = _scrollRect.Get();
    engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!content) return;
    const JOB_TYPE job = UserManager::Instance().JobType;
    std::vector<const GachaGroupTable::GachaGroupData*> rows;
    // A row without a job suits everyone; otherwise it must match the player's job. Only pointers
    // are collected, so sorting leaves the table itself untouched.
    for (const auto& row : TableManager::Instance().GachaGroupTableData()->Infos)
        if (row.gacha_type == _def.gachaType && (row.job_type == job || row.job_type == JOB_TYPE::NONE))
            rows.push_back(&row);
    // The comparison is virtual, so each tab brings its own order. Stability matters because equal
    // rows must keep their table order.
    std::stable_sort(rows.begin(), rows.end(), [this](const auto* a, const auto* b) { return SortGachaOrder(*a, *b); });
    for (const auto* row : rows) {
        auto* slot = UiUtil::SpawnUiSlot<UiGachaBannerSlot>(std::string(UiGachaBannerSlot::TEMPLATE_NAME), *content);
        // A failed spawn ends the build; the banners made so far stay usable.
        if (!slot) return;
        RefreshBanner(*slot, *row);
        // The list keeps the sorted order, which SetTutorial relies on to find the top banner.
        _gachaSlotInstances.emplace_back(slot);
        _gachaTableIdMappingSlot[row->idx] = slot;
    }
}

// Runs once for the single draw and once for the multiple one. Each sets its own button and price,
// while texts, reward group and lock state are shared and written by both, so the second pass
// wins.
void UiGachaBannerWindow::RefreshBanner(UiGachaBannerSlot& slot, const GachaGroupTable::GachaGroupData& tableData) {
    engine::Ref<UiGachaBannerWindow> self(this);
    // A banner with multiple draws shows the texts, rate group and state of its chosen multiple draw.
    for (const bool multiple : {false, true}) {
        const GachaTable::GachaData* draw = ChooseDraw(multiple ? tableData.multi_gachas : tableData.single_gachas);
        // An empty list or missing row skips that pass, so a banner with single draws alone keeps
        // the values from the first one.
        if (!draw) continue;
        const int32_t id = draw->idx;
        const Cost cost = draw->cost_list.empty() ? Cost{} : draw->cost_list.front();
        if (multiple) {
            // The id is captured by value, so the button keeps asking for the draw whose price it
            // shows until the banner is refreshed.
            slot.SetMultipleEvent([self, id] { if (self) self->TryMultipleGacha(id, 0); });
            slot.SetMultipleCost(cost);
        } else {
            slot.SetSingleEvent([self, id] { if (self) self->TrySingleGacha(id, 0); });
            slot.SetSingleCost(cost);
        }
        // Texts from the first pass, or from an earlier refresh, are removed before the new ones
        // are set.
        slot.ClearText();
        slot.SetBannerText(tableData.text_anchor, draw->description);
        if (_def.gachaType == GACHA_TYPE::EQUIPMENT) slot.SetBannerSubText(tableData.sub_text_anchor, draw->sub_description);
        slot.SetGachaRewardGroup(draw->reward_group_idx);
        if (IsLocked(tableData)) {
            slot.SetDisableState();
            slot.SetLimitLevel(tableData.limit_level);
        } else {
            slot.SetNoramlState();
        }
    }
    // The picture belongs to the group and not to a draw, so it is set once after both passes.
    slot.SetImageBanner(tableData.atlas_name, tableData.icon_name);
}

void UiGachaBannerWindow::RefreshAllBanners() {
    for (const auto& [idx, ref] : _gachaTableIdMappingSlot) {
        UiGachaBannerSlot* slot = ref.Get();
        const auto* row = TableManager::Instance().GachaGroupTableData()->TryFindData(idx);
        if (!slot || !row) continue;
        // The old actions are bound to the earlier choice of draw; they go before RefreshBanner
        // chooses again. The slots themselves are reused, so their order and a tutorial mark stay.
        slot->ClearEvent();
        RefreshBanner(*slot, *row);
    }
}

void UiGachaBannerWindow::TrySingleGacha(int32_t tableId, int32_t isFree) { TryGacha(tableId, isFree, false); }

void UiGachaBannerWindow::TryMultipleGacha(int32_t tableId, int32_t isFree) { TryGacha(tableId, isFree, true); }

void UiGachaBannerWindow::TryGacha(int32_t tableId, int32_t isFree, bool multiple) {
    const GachaTable::GachaData* row = FindGacha(tableId);
    if (!row) {
        engine::Log::Error("gacha: no draw " + std::to_string(tableId));
        return;
    }
    const Cost first = row->cost_list.empty() ? Cost{} : row->cost_list.front();
    // The whole price list must be affordable here, whereas ChooseDraw looks only at the first
    // entry. The message still names just the first price.
    if (!UserManager::Instance().IsEnoughCost(&row->cost_list)) {
        UiUtil::SetMessage(engine::Format(NOT_ENOUGH_FORMAT, UiUtil::ToText(first, false)), ALARM_TITLE, nullptr,
                           MessageWindowType::OneButton);
        return;
    }
    // During the tutorial a multiple draw goes out without a confirmation; a single draw still
    // asks.
    if (multiple && _isPlayingTutorial) {
        SendGacha(tableId, isFree, multiple);
        return;
    }
    engine::Ref<UiGachaBannerWindow> self(this);
    UiUtil::SetMessage(engine::Format(CONFIRM_FORMAT, UiUtil::ToText(first, true)), ALARM_TITLE,
                       [self, tableId, isFree, multiple](bool ok) {
                           if (ok && self) self->SendGacha(tableId, isFree, multiple);
                       },
                       MessageWindowType::TwoButton, "확인", "취소");
}

// The kind of draw decides which handler of the online manager gets the reply. The handlers
// capture the manager and not the window, so they don't depend on this tab staying alive.
void UiGachaBannerWindow::SendGacha(int32_t tableId, int32_t isFree, bool multiple) {
    NetGacha* request = NetGacha::Take();
    OnlineManager& online = OnlineManager::Instance();
    if (multiple) request->Send(tableId, isFree, [&online](NetGacha& r) { online.OnReceiveTryMultipleGacha(r); });
    else request->Send(tableId, isFree, [&online](NetGacha& r) { online.OnReceiveTrySingleGacha(r); });
    // Costume banners choose their draws again right after the request is sent, without waiting
    // for the reply.
    if (_def.gachaType == GACHA_TYPE::COSTUME) RefreshAllBanners();
}

void UiGachaBannerWindow::InitializeAdSingleGacha() {
    const auto& free = UserManager::Instance().FreeGachas;
    const FreeGachaCount* entry = nullptr;
    if (free)
        for (const FreeGachaCount& f : *free)
            if (f.AttrIdx == _def.adGachaId) entry = &f;
    // A missing list or entry counts as used, just like a count below 1. With a count of 1 the
    // advert draw is open; once OnCompleteAd has stored 0, the cover appears and the countdown
    // starts.
    _usedAdGacha = !entry || entry->Count < 1;
    if (engine::SceneObject* cover = _objectDisableAdGacha.Get()) cover->SetActive(_usedAdGacha);
    // The countdown belongs to the window, so it ends with it.
    if (_usedAdGacha) StartRoutine(ProcessAdGachaTimer());
}

engine::Routine UiGachaBannerWindow::ProcessAdGachaTimer() {
    while (true) {
        engine::Label* label = _textAdGachaTimer.Get();
        // Tested at each pass, so the countdown ends within about a second of its label being
        // hidden or destroyed. A label that is inactive on the first pass ends it at once.
        if (!label || !label->Owner().ActiveInHierarchy()) co_return;
        // Read afresh each second instead of being counted down, so delays between passes don't
        // add up. With 3 h 5 min 9 s left, the inner format gets 3, 5 and 9.
        const TimeSpan left = TimeManager::Instance().RemainTimeOfDay();
        label->SetText(engine::Format(AD_TIMER_FORMAT,
                                      engine::Format(UiUtil::TIME_FORMAT, left.Hours(), left.Minutes(), left.Seconds())));
        co_await CoroutineManager::Waitforseconds(1.0f);
    }
}

void UiGachaBannerWindow::OnClickAdSingleGacha() {
    if (_usedAdGacha) return;
    engine::Ref<UiGachaBannerWindow> self(this);
    // An advert runs for a while, so the callback checks that the window still exists before
    // reporting to it.
    AdManager::Instance().PlayAd(_def.adType, [self](bool result) { if (self) self->OnCompleteAd(result); });
}

void UiGachaBannerWindow::OnCompleteAd(bool result) {
    // An advert that failed or was broken off changes nothing, and the player can try again.
    if (!result) return;
    // The count is set to 0 locally before InitializeAdSingleGacha reads it below; in the other
    // order the button would still look available.
    UserManager::Instance().SetFreeGacha(FreeGachaCount{_def.adGachaId, 0});
    NetGacha* request = NetGacha::Take();
    OnlineManager& online = OnlineManager::Instance();
    // The 1 is the free flag, where the paid banner draws pass 0.
    request->Send(_def.adGachaId, 1, [&online](NetGacha& r) { online.OnReceiveTryAdSingleGacha(r); });
    InitializeAdSingleGacha();
}

void UiGachaBannerWindow::SetTutorial() {
    // The front of the list is the top banner after sorting. An empty list means the tab wasn't
    // opened yet or had no rows to show.
    UiGachaBannerSlot* first = _gachaSlotInstances.empty() ? nullptr : _gachaSlotInstances.front().Get();
    if (!first) {
        engine::Log::Error("Slot Instance is null.");
        return;
    }
    engine::Button* button = first->MultiTryButton();
    if (!button) return;
    // A button that already carries a mark keeps it; a second call neither adds another nor
    // changes the tutorial mode.
    if (auto* mark = button->Owner().GetComponent<UiNotifyTarget>(); mark && mark->NotificationType != UI_NOTIFICATION_TYPE::NONE)
        return;
    auto* mark = button->Owner().AddComponent<UiNotifyTarget>();
    mark->NotifyButton = button;
    mark->NotificationType = _def.tutorialNotify;
    // From now until the next Open, TryGacha sends multiple draws without asking.
    _isPlayingTutorial = true;
}

// ---- UiTownGachaWindow ----

void UiTownGachaWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _tabCharacterMenu = BindNode<UiBaseMenuTab>("tabCharacterMenu");
    _gachaCostumeWindow = BindNode<UiGachaCostumeWindow>("gachaCostumeWindow");
    _gachaEquipmentWindow = BindNode<UiGachaEquipmentWindow>("gachaEquipmentWindow");
    _gachaResultWindow = BindNode<UiGachaResultWindow>("gachaResultWindow");
    engine::Ref<UiTownGachaWindow> self(this);
    if (UiBaseMenuTab* tabs = _tabCharacterMenu.Get())
        tabs->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickGachaTab(index); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
    // The observer is bound to this object, so it must be removed in OnDestroy with the same
    // object and method.
    UiEventManager::Instance().AddObserver<UiGachaTutorialEvent>(
        UiEventCallback<void(UiGachaTutorialEvent&)>::Of(this, &UiTownGachaWindow::OnGachaTutorial));
}

void UiTownGachaWindow::OnDestroy() {
    // At shutdown the event manager may be gone before this window; asking IsNull first avoids
    // calling Instance on it then.
    if (!UiEventManager::IsNull())
        UiEventManager::Instance().RemoveObserver<UiGachaTutorialEvent>(
        UiEventCallback<void(UiGachaTutorialEvent&)>::Of(this, &UiTownGachaWindow::OnGachaTutorial));
    UiPopupWindow::OnDestroy();
}

// The event names the tab whose banner gets the mark, whichever tab is showing. Other gacha types
// are ignored.
void UiTownGachaWindow::OnGachaTutorial(UiGachaTutorialEvent& ev) {
    UiGachaBannerWindow* tab = nullptr;
    if (ev.Gacha == GACHA_TYPE::EQUIPMENT) tab = _gachaEquipmentWindow.Get();
    else if (ev.Gacha == GACHA_TYPE::COSTUME) tab = _gachaCostumeWindow.Get();
    if (tab) tab->SetTutorial();
}

void UiTownGachaWindow::Open() {
    UiPopupWindow::Open();
    // Opening starts on the costume tab, whichever tab was shown last.
    SetGroupWindowTab(TAB_TYPE::COSTUME);
}

void UiTownGachaWindow::SetGroupWindowTab(TAB_TYPE tab) {
    UiBaseWindow* next = nullptr;
    if (tab == TAB_TYPE::COSTUME) next = _gachaCostumeWindow.Get();
    else if (tab == TAB_TYPE::EQUIPMENT) next = _gachaEquipmentWindow.Get();
    if (next) {
        // The switch is given the current child along with the next one, so the host shows one tab
        // at a time.
        SwitchHostChild(_currentWindow, next, nullptr, 0);
    }
    _currentTabType = tab;
    // The enum value doubles as the menu index, so TAB_TYPE has to follow the order of the tabs in
    // the menu.
    if (UiBaseMenuTab* tabs = _tabCharacterMenu.Get()) tabs->SetMenuTab(static_cast<int>(tab));
}

void UiTownGachaWindow::Quit() {
    UiPopupWindow::Quit();
    QuitHostChild(_currentWindow);
}

void UiTownGachaWindow::SetNotifyTarget() {
    // Without a current child no tab has been opened, so there are no banners to mark.
    if (!_currentWindow) return;
    // Unlike OnGachaTutorial, this marks the tab that is showing now.
    if (_currentTabType == TAB_TYPE::EQUIPMENT) {
        if (auto* window = _gachaEquipmentWindow.Get()) window->SetTutorial();
    } else if (_currentTabType == TAB_TYPE::COSTUME) {
        if (auto* window = _gachaCostumeWindow.Get()) window->SetTutorial();
    }
}

void UiTownGachaWindow::SetGachaResult(const std::vector<NetBagData>& gachaResults, int32_t gachaIdx) {
    UiGachaResultWindow* result = _gachaResultWindow.Get();
    if (!result) return;
    // A reply that comes after the window was closed opens it again: the result is its child and would stay
    // unseen, holding the collection notices back.
    if (!IsOpen(false)) Open();
    result->Open();
    // Initialize comes after Open because it starts the intro and replaces the header for the
    // draw's price, which needs the window to be up.
    result->Initialize(gachaResults, gachaIdx);
    engine::Ref<UiTownGachaWindow> self(this);
    result->SetQuitCallBack([self] {
        if (!self) return;
        // The tab is looked up when the result quits, not when the callback is set. Its Open
        // rebuilds the banners, so their draws fit what the player has left, and brings back the
        // tab's own header.
        if (UiBaseWindow* tab = self->_currentWindow.Get()) tab->Open();
    });
}
