// The battle pass page: pass tabs, their new marks, the badge, and which view shows the selected pass.
#include "screens/pass/UiBattlePassWindow.h"

#include <algorithm>

#include "data/tables/QuestTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/pool/SpawnPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/quest/QuestUtil.h"
#include "screens/pass/UiBattlePassBannerWindow.h"
#include "screens/pass/UiBattlePassGroupWindow.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiTemplateSpawn.h"
#include "ui/widgets/WidgetTemplate.h"

// ---- UiBattlePassToggleTab ----

void UiBattlePassToggleTab::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    // The base class reads its own settings before the links, which fill only the three refs this
    // class uses itself.
    UiToggleTab::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "button", _button, ctx);
    WidgetTemplate::Link(*this, p, "newMarkInstance", _newMarkInstance, ctx);
    WidgetTemplate::Link(*this, p, "textToggleName", _caption, ctx);
}

void UiBattlePassToggleTab::SetActiveNewMark(bool isActive) {
    if (engine::SceneObject* mark = _newMarkInstance.Get()) mark->SetActive(isActive);
}

// A template without a linked mark reads as not marked, just as SetActiveNewMark silently does
// nothing for it.
bool UiBattlePassToggleTab::IsNewMark() const {
    const engine::SceneObject* mark = _newMarkInstance.Get();
    return mark && mark->ActiveSelf();
}

std::string UiBattlePassToggleTab::Caption() const {
    const engine::Label* label = _caption.Get();
    return label ? label->Text() : std::string();
}

// ---- UiBattlePassWindow ----

void UiBattlePassWindow::OnCreate() {
    // The nodes are bound here once and kept as refs; later code tests each one before use, so a
    // missing node disables its part of the page instead of crashing.
    UiBaseWindow::OnCreate();
    _passSlotScrollRect = BindNode<engine::ScrollRect>("passSlotScrollRect");
    _toggleGroup = BindNode<engine::ToggleGroup>("toggleGroup");
    _uiBattlePassGroupWindow = BindNode<UiBattlePassGroupWindow>("uiBattlePassGroupWindow");
    _uiBattlePassSingleWindow = BindNode<UiBattlePassBannerWindow>("uiBattlePassSingleWindow");
    // The pool sits on this window's own object. AddPassSlot takes tabs from it and ClearTabs
    // returns them, so tabs are reused across rebuilds.
    _spawnPool = Owner().AddComponent<engine::SpawnPool>();
}

void UiBattlePassWindow::Open() {
    UiBaseWindow::Open();
    InitializePass();
}

void UiBattlePassWindow::Quit() {
    UiBaseWindow::Quit();
    // The child view has its own Quit, which must run while the ref still points to it. Clearing
    // the ref afterwards keeps a later RefreshWindow from refreshing a closed view.
    if (UiBaseWindow* view = _currenWindow.Get()) view->Quit();
    _currenWindow = nullptr;
}

void UiBattlePassWindow::RefreshWindow() {
    // The id is -1 until a pass has been selected. The rebuild comes before the view is read,
    // because InitializePass can replace the view on screen and the next line must refresh the new
    // one.
    if (_currnetSessonIdx != -1 && QuestUtil::IsPassExpired(_currnetSessonIdx)) InitializePass();
    if (UiBaseWindow* view = _currenWindow.Get()) view->RefreshWindow();
}

// Returns each tab to the pool with its listeners removed, since a click listener holds the pass
// id it was made for and the same object may next serve another pass.
void UiBattlePassWindow::ClearTabs() {
    if (engine::ToggleGroup* group = _toggleGroup.Get()) group->SetAllTogglesOff(false);
    engine::SpawnPool* pool = _spawnPool.Get();
    for (auto& [id, ref] : _battlePassInstances)
        if (UiBattlePassToggleTab* tab = ref.Get()) {
            tab->ClearTab();
            if (engine::Button* button = tab->GetButton()) button->OnClick().RemoveAllListeners();
            if (pool) pool->Despawn(&tab->Owner());
        }
    _battlePassInstances.clear();
}

// Rebuilds the page from scratch: old tabs go first, then the selection is made, then the new tabs
// are added. With no running pass it shows a message and adds no tabs.
void UiBattlePassWindow::InitializePass() {
    ClearTabs();
    const std::vector<int> ids = BattlePassManager::Instance().GetProcessPassIds();
    if (ids.empty()) {
        UiUtil::SetSimpleMessage(NO_PASS_TEXT);
        return;
    }
    // The selection must precede the loop, because AddPassSlot switches on the tab whose id equals
    // the selected one. For ids 3, 5, 8 this selects 8 and then adds tabs for 8, 5, 3.
    SetBattlePassData(ids.back());
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) AddPassSlot(*it);
}

void UiBattlePassWindow::SetBattlePassData(int passId) {
    const BATTLE_PASS_TYPE type = BattlePassManager::Instance().GetBattlePassType(passId);
    // An id of unknown kind leaves the earlier selection and the view on screen untouched.
    if (type == BATTLE_PASS_TYPE::MAX) return;
    _currnetSessonIdx = passId;
    const TableManager& tables = TableManager::Instance();
    if (type == BATTLE_PASS_TYPE::COMMON) {
        if (!TableUtil::FindCommonBattlePassTableData(passId)) return;
        // A view is opened only if the pass has a row for step 1 in its reward table. A common
        // pass always uses the two-track view, hence the false.
        if (tables.CommonBattlePassRewardTableData()->TryFindData(passId, 1))
            SetPassRewardWindow(passId, type, false);
        return;
    }
    const auto* row = TableUtil::FindEventBattlePassTableData(passId);
    if (!row) return;
    // Only event passes can use the single-track view, and only when only_paid is exactly 1; any
    // other value gives the two-track view.
    if (tables.EventBattlePassStepTableData()->TryFindData(passId, 1)) SetPassRewardWindow(passId, type, row->only_paid == 1);
}

// Swaps the child view, quitting the old one first so that two views are not open together.
// Choosing the pass already shown also closes and reopens its view.
void UiBattlePassWindow::SetPassRewardWindow(int passId, BATTLE_PASS_TYPE type, bool isOnlyPaid) {
    if (UiBaseWindow* view = _currenWindow.Get()) view->Quit();
    _currenWindow = nullptr;
    if (isOnlyPaid) {
        UiBattlePassBannerWindow* single = _uiBattlePassSingleWindow.Get();
        if (!single) return;
        _currenWindow = single;
        single->SetBattlePassData(passId);
        single->Open();
        return;
    }
    UiBattlePassGroupWindow* group = _uiBattlePassGroupWindow.Get();
    if (!group) return;
    _currenWindow = group;
    // The pass must be set before Open, because the group view builds its rows while opening.
    group->SetBattlePassData(passId, type);
    group->Open();
}

// Adds one tab. The table row and the player's entry are looked up before anything is spawned, so
// a pass lacking either leaves no stray object in the list.
void UiBattlePassWindow::AddPassSlot(int passId) {
    const BATTLE_PASS_TYPE type = BattlePassManager::Instance().GetBattlePassType(passId);
    std::string caption;
    if (type == BATTLE_PASS_TYPE::COMMON) {
        const auto* row = TableUtil::FindCommonBattlePassTableData(passId);
        if (!row) return;
        caption = row->name_idx;
    } else if (type == BATTLE_PASS_TYPE::EVENT) {
        const auto* row = TableUtil::FindEventBattlePassTableData(passId);
        if (!row) return;
        caption = row->name_idx;
    }
    const NetBattlePassData* entry = UserManager::Instance().FindBattlePass(passId);
    if (!entry) return;
    const int reached = QuestUtil::FindProcessPassStep(passId);
    bool mark = false;
    // The mark means a reached step is still unclaimed. With reached 5, free step 5 and paid step
    // 3, a common pass is marked only if paid is 1. An event pass looks at the paid track alone,
    // so an unpaid one stays unmarked.
    if (type == BATTLE_PASS_TYPE::COMMON)
        mark = entry->free_rewarded_step < reached || (entry->paid == 1 && entry->pay_rewarded_step < reached);
    else if (type == BATTLE_PASS_TYPE::EVENT)
        mark = entry->paid == 1 && entry->pay_rewarded_step < reached;

    engine::SpawnPool* pool = _spawnPool.Get();
    engine::ScrollRect* list = _passSlotScrollRect.Get();
    engine::RectTransform* content = list ? list->Content() : nullptr;
    if (!pool || !content) return;
    engine::SceneObject* object = SpawnUiTemplate(*pool, PASS_SLOT_NAME, content->GetTransform());
    UiBattlePassToggleTab* tab = object ? object->GetComponent<UiBattlePassToggleTab>() : nullptr;
    if (!tab) {
        // An object without the tab component goes straight back to the pool, since ClearTabs
        // knows only tabs stored in the map.
        if (object) pool->Despawn(object);
        return;
    }
    tab->SetToggleName(caption);
    tab->SetActiveNewMark(mark);
    tab->SetToggle(passId == _currnetSessonIdx);
    tab->SetToggleGroup(_toggleGroup.Get());
    if (engine::Button* button = tab->GetButton()) {
        // A pooled button may have been used before, so it is emptied first and one click selects
        // one pass.
        button->OnClick().RemoveAllListeners();
        engine::Ref<UiBattlePassWindow> self(this);
        engine::Ref<UiBattlePassToggleTab> tabRef(tab);
        // Window and tab are held as refs and tested at click time, so a click after either is
        // gone skips that part. The pass id is copied into the listener.
        button->OnClick().AddListener([self, tabRef, passId] {
            if (UiBattlePassToggleTab* t = tabRef.Get()) t->SetToggle(true);
            if (self) self->SetBattlePassData(passId);
        });
    }
    // Storing the tab under its pass id is what lets RefreshSlotList re-mark it and ClearTabs
    // despawn it.
    _battlePassInstances[passId] = tab;
}

void UiBattlePassWindow::RefreshSlotList() {
    bool any = false;
    for (auto& [id, ref] : _battlePassInstances) {
        UiBattlePassToggleTab* tab = ref.Get();
        if (!tab) continue;
        // Computed before it is merged into the flag, so the loop still updates the remaining tabs
        // after one claimable step is found. The badge is only ever removed here, not set.
        const bool has = QuestUtil::IsHasCompleteStep(id);
        tab->SetActiveNewMark(has);
        any = any || has;
    }
    if (!any) UiUtil::RemoveBadge(UI_NOTIFICATION_TYPE::EVENT_BATTLEPASS);
}

std::vector<std::pair<int, UiBattlePassToggleTab*>> UiBattlePassWindow::Tabs() const {
    std::vector<std::pair<int, UiBattlePassToggleTab*>> tabs;
    for (const auto& [id, ref] : _battlePassInstances)
        if (UiBattlePassToggleTab* tab = ref.Get()) tabs.emplace_back(id, tab);
    // The map iterates by ascending pass id, which need not match the list on screen, so the
    // sibling index decides the order.
    std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) {
        return a.second->Owner().SiblingIndex() < b.second->Owner().SiblingIndex();
    });
    return tabs;
}
