// The daily and weekly quest pages: sorted rows, claims, the point boxes, the reset countdown and the reset.
#include "screens/quest/UiQuestRepeatWindow.h"

#include <algorithm>

#include "core/coroutine/CoroutineManager.h"
#include "core/time/TimeManager.h"
#include "data/tables/QuestTables.h"
#include "data/tables/TableManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/quest/QuestManager.h"
#include "player/quest/QuestUtil.h"
#include "player/store/UserUtil.h"
#include "screens/quest/UiLobbyQuestPopupWindow.h"
#include "screens/quest/UiQuestSlot.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiTemplateSpawn.h"
#include "ui/widgets/WidgetTemplate.h"

// ---- UiQuestRewardBoxSlot ----

void UiQuestRewardBoxSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "lbPoint", _lbPoint, ctx);
    WidgetTemplate::Link(*this, p, "imageBox", _imageBox, ctx);
    WidgetTemplate::Link(*this, p, "button", _button, ctx);
    // The sprite names are only stored here; Show applies one when a state is set.
    _imageOnBox = p.GetString("imageOnBox");
    _imageOffBox = p.GetString("imageOffBox");
    _imageReceiveBox = p.GetString("imageReceiveBox");
}

void UiQuestRewardBoxSlot::OnStart() { BindButton(); }

// Called from both OnStart and Show, whichever comes first. The flag keeps a second call from
// adding a second listener, which would run each click twice. Without a button the flag stays
// false, so a later call can still bind.
void UiQuestRewardBoxSlot::BindButton() {
    engine::Button* button = _button.Get();
    if (!button || _bound) return;
    _bound = true;
    engine::Ref<UiQuestRewardBoxSlot> self(this);
    button->OnClick().AddListener([self] { if (self) self->OnClickBox(); });
}

// The callback is read at click time, so SetClickEvent can swap it without touching the button's
// listener. The test matters because calling an empty std::function throws.
void UiQuestRewardBoxSlot::OnClickBox() {
    if (_onClickEvent) _onClickEvent();
}

void UiQuestRewardBoxSlot::SetRewardPoint(int point) {
    if (engine::Label* label = _lbPoint.Get()) label->SetText(std::to_string(point));
}

void UiQuestRewardBoxSlot::Show(QUEST_BOX_STATE state, const std::string& sprite, bool interactable) {
    // A box filled before its first frame is pressable at once.
    BindButton();
    _state = state;
    if (engine::Button* button = _button.Get()) button->SetInteractable(interactable);
    if (engine::Image* image = _imageBox.Get()) image->SetSprite(sprite);
}

// Each state pairs its sprite with whether the button takes presses, and only the open box does.
void UiQuestRewardBoxSlot::SetBoxOnState() { Show(QUEST_BOX_STATE::ON, _imageOnBox, true); }
void UiQuestRewardBoxSlot::SetBoxOffState() { Show(QUEST_BOX_STATE::OFF, _imageOffBox, false); }
void UiQuestRewardBoxSlot::SetBoxReceiveState() { Show(QUEST_BOX_STATE::RECEIVED, _imageReceiveBox, false); }

// ---- UiQuestRepeatWindow ----

void UiQuestRepeatWindow::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiBaseWindow::ApplyTemplateSettings(p, ctx);
    // The order of this list matters: RefreshBoxes matches boxes to table rows by position.
    WidgetTemplate::LinkList(*this, p, "boxSlotInstances", _boxSlotInstances, ctx);
}

void UiQuestRepeatWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    // These names must match the template nodes letter for letter, "silderRewardProgress"
    // included.
    _scrollRect = BindNode<engine::ScrollRect>("scrollRect");
    _silderRewardProgress = BindNode<engine::Slider>("silderRewardProgress");
    _lbRemainTime = BindNode<engine::Label>("lbRemainTime");
    _spawnPool = Owner().AddComponent<engine::SpawnPool>();
}

void UiQuestRepeatWindow::Open() {
    UiBaseWindow::Open();
    QuestUtil::SendRepeatQuestProgressRecord(RepeatType());
    BuildRows();
    RefreshBoxes();
    StartCountdown();
    if (ResetsScrollOnOpen()) UiUtil::ResetScrollPosition(_scrollRect.Get());
    // The flag keeps a second Open without a Quit from registering the page twice.
    if (!_listening) QuestManager::Instance().AddQuestReceiver(this);
    _listening = true;
}

void UiQuestRepeatWindow::Quit() {
    UiBaseWindow::Quit();
    // Ends the countdown, which would otherwise go on writing to the label of a closed page.
    StopAllRoutines();
    // The IsNull test comes first so that Instance() is not used when the manager is already gone,
    // for example at shutdown.
    if (_listening && !QuestManager::IsNull()) QuestManager::Instance().RemoveQuestReciver(this);
    _listening = false;
}

void UiQuestRepeatWindow::OnDestroy() {
    // The page registered itself as a plain pointer, so it has to be taken out before it is
    // destroyed. After a Quit the flag is already false and this does nothing.
    if (_listening && !QuestManager::IsNull()) QuestManager::Instance().RemoveQuestReciver(this);
    _listening = false;
    UiBaseWindow::OnDestroy();
}

// Starts by returning the rows of the previous opening, since Quit leaves them in place. It then
// takes a snapshot of progress and claims, sorts that, and spawns one row per entry in the sorted
// order.
void UiQuestRepeatWindow::BuildRows() {
    engine::SpawnPool* pool = _spawnPool.Get();
    for (auto& [idx, ref] : _questSlotInstances)
        if (UiQuestSlot* row = ref.Get()) {
            row->ClearItemSlots();
            if (pool) pool->Despawn(&row->Owner());
        }
    _questSlotInstances.clear();
    engine::ScrollRect* list = _scrollRect.Get();
    engine::RectTransform* content = list ? list->Content() : nullptr;
    if (!pool || !content) return;
    const QuestManager& quests = QuestManager::Instance();
    const REPEAT_TYPE type = RepeatType();
    std::vector<QuestRow> rows = QuestRows();
    std::vector<RepeatQuestEntry> order;
    for (const QuestRow& row : rows) {
        const int progress = quests.GetRepeatQuestProgress(type, row.Idx);
        // The third value says whether the goal is reached: with a clear count of 3, progress 2
        // gives false and 3 gives true.
        order.push_back({row.Idx, progress, progress >= row.ClearCount, quests.IsRewardedRepeatQueset(type, row.Idx)});
    }
    std::sort(order.begin(), order.end(), QuestBoard::RepeatQuestOrder);
    for (const RepeatQuestEntry& entry : order) {
        // A sorted entry has no title or point data, so its table row is looked up again by Idx.
        // The search cannot fail, because each entry was made from one of these rows.
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const QuestRow& r) { return r.Idx == entry.Idx; });
        engine::SceneObject* object = SpawnUiTemplate(*pool, QUEST_SLOT_NAME, content->GetTransform());
        UiQuestSlot* row = object ? object->GetComponent<UiQuestSlot>() : nullptr;
        if (!row) continue;
        UpdateQuestSlot(*row, *it);
        _questSlotInstances[entry.Idx] = row;
    }
}

// Reads progress and claim state afresh, so the same code serves the first build and later
// refreshes. The three outcomes are claimed, short of the goal, and ready to claim.
void UiQuestRepeatWindow::UpdateQuestSlot(UiQuestSlot& row, const QuestRow& quest) {
    const QuestManager& quests = QuestManager::Instance();
    const REPEAT_TYPE type = RepeatType();
    const int progress = quests.GetRepeatQuestProgress(type, quest.Idx);
    const bool claimed = quests.IsRewardedRepeatQueset(type, quest.Idx);
    row.SetPrgoress(quest.ClearCount, progress);
    // Refresh walks the quests in table order, so claimed rows end up in that order too: with 2
    // and 5 claimed, 2 goes last and then 5 goes behind it.
    if (claimed) row.Owner().SetAsLastSibling();
    // SetQuestPoint adds an icon and does not replace one, so without this each refresh would
    // leave one more in the row.
    row.ClearItemSlots();
    row.SetTitleText(QuestUtil::GetRepeatQuestTypeText(quest.Type, quest.ClearCount));
    row.SetQuestPoint(quest.Point);
    engine::Ref<UiQuestRepeatWindow> self(this);
    // The listeners need their own copies: quest refers to an element of a temporary list that is
    // gone by the time of a click.
    const int idx = quest.Idx;
    const REPEAT_QUEST_TYPE kind = quest.Type;
    // Drops the listeners of earlier fills, so a refreshed or reused row acts once and for its
    // present quest.
    if (engine::Button* quick = row.GetQuickButton()) quick->OnClick().RemoveAllListeners();
    if (engine::Button* complete = row.GetCompleteButton()) {
        complete->OnClick().RemoveAllListeners();
        complete->OnClick().AddListener([self, idx] { if (self) self->OnClickCompleteQuest(idx); });
    }
    // A claimed row returns before the shortcut is wired. Its complete button still has a
    // listener, but OnClickCompleteQuest turns a claimed quest away.
    if (claimed) {
        row.SetRewardState();
        return;
    }
    if (progress < quest.ClearCount) {
        row.SetNormalState();
        if (engine::Button* quick = row.GetQuickButton())
            quick->OnClick().AddListener([self, kind] { if (self) self->OnClickQuickMove(kind); });
    } else {
        row.SetCompleteState();
    }
}

void UiQuestRepeatWindow::RefreshBoxes() {
    const std::vector<BoxRow> rows = BoxRows();
    _tortalRewardPoint = 0;
    // The bar's full length is the highest box point, not the sum: boxes at 20, 60 and 100 give
    // 100. It is computed again on each refresh, starting from 0.
    for (const BoxRow& row : rows) _tortalRewardPoint = std::max(_tortalRewardPoint, row.Point);
    const int total = QuestManager::Instance().GetCurrentTotalQuestPoint(RepeatType());
    const int count = RewardCount();
    engine::Ref<UiQuestRepeatWindow> self(this);
    // Row i fills box i and the loop stops at the shorter list, so 5 rows with 4 boxes fill 4.
    for (size_t i = 0; i < rows.size() && i < _boxSlotInstances.size(); ++i) {
        UiQuestRewardBoxSlot* box = _boxSlotInstances[i].Get();
        if (!box) continue;
        const BoxRow& row = rows[i];
        box->SetRewardPoint(row.Point);
        switch (QuestBoard::BoxState(total, row.Point, row.Idx, count)) {
        case QUEST_BOX_STATE::ON: {
            const int idx = row.Idx;
            // Only an open box gets a callback. One left from an earlier state does no harm, as
            // the other two states make the button refuse presses.
            box->SetClickEvent([self, idx] { if (self) self->OnClickRewardQuest(idx); });
            box->SetBoxOnState();
            break;
        }
        case QUEST_BOX_STATE::OFF: box->SetBoxOffState(); break;
        case QUEST_BOX_STATE::RECEIVED: box->SetBoxReceiveState(); break;
        }
    }
    // The value is set without notifying, so moving the bar from code does not fire its change
    // listeners.
    if (engine::Slider* bar = _silderRewardProgress.Get())
        bar->SetValueWithoutNotify(QuestBoard::Ratio(total, _tortalRewardPoint));
}

// Works on the rows that exist and spawns none; a quest without a row is skipped until BuildRows
// runs at the next opening.
void UiQuestRepeatWindow::Refresh() {
    for (const QuestRow& quest : QuestRows()) {
        const auto it = _questSlotInstances.find(quest.Idx);
        if (it == _questSlotInstances.end()) continue;
        if (UiQuestSlot* row = it->second.Get()) UpdateQuestSlot(*row, quest);
    }
    RefreshBoxes();
}

// Both conditions are checked with the manager at click time, because the row may have been filled
// before the state changed. A refused click returns without a refresh.
void UiQuestRepeatWindow::OnClickCompleteQuest(int idx) {
    const QuestManager& quests = QuestManager::Instance();
    const REPEAT_TYPE type = RepeatType();
    if (quests.IsRewardedRepeatQueset(type, idx)) return;
    if (!quests.IsCompleteRepeatQuest(type, idx, quests.GetRepeatQuestProgress(type, idx))) return;
    QuestUtil::CompleteRepeatQuest(type, PeriodCount(), idx);
    Refresh();
}

// With 2 boxes claimed, idx 3 is passed on, while idx 4 returns without a claim or a refresh.
void UiQuestRepeatWindow::OnClickRewardQuest(int idx) {
    if (idx > RewardCount() + 1) return;
    QuestUtil::RewardRepeatQuest(RepeatType(), PeriodCount(), idx);
    Refresh();
}

// Hands the quest kind to QuestUtil first and then closes the popup. Without a main UI controller
// the popup step is skipped.
void UiQuestRepeatWindow::OnClickQuickMove(REPEAT_QUEST_TYPE type) {
    QuestUtil::SetQuickMove(type);
    MainUiController* root = UiUtil::GetMainUiController();
    if (UiLobbyQuestPopupWindow* popup = root ? root->UiLobbyQuestPopupWindow() : nullptr) popup->Quit();
}

// The daily and weekly pages can both be listening, so a reset of the other period is ignored.
// Rows are refilled in place, so they keep their positions until the next opening sorts them
// again.
void UiQuestRepeatWindow::OnRefeshQuest(REPEAT_TYPE type) {
    if (type != RepeatType()) return;
    Refresh();
    // The old countdown aims at the time that has just passed, so a new one is needed with the new
    // reset time.
    StartCountdown();
    UiUtil::SetSimpleMessage(ResetToast());
}

void UiQuestRepeatWindow::StartCountdown() {
    // Keeps a single countdown writing to the label. It stops every routine of the page, so any
    // other routine added here would be cut off as well.
    StopAllRoutines();
    StartRoutine(Countdown(ResetTime()));
}

// The target is taken by value because the coroutine outlives the call that started it. The time
// left is worked out from the clock on each pass, so late wake-ups do not add up. At zero the loop
// ends and the label keeps its last text until a new countdown starts.
engine::Routine UiQuestRepeatWindow::Countdown(DateTime target) {
    for (;;) {
        const double remaining = (target - TimeManager::Instance().UTCNow()).TotalSeconds();
        if (remaining <= 0) break;
        if (engine::Label* label = _lbRemainTime.Get())
            label->SetText(TimeManager::GetRemainTimeText(remaining, REMAIN_SUFFIX));
        co_await CoroutineManager::Waitforseconds(1.0f);
    }
}

// The map is ordered by quest idx, so the rows are sorted by their place in the list to match the
// screen.
std::vector<std::pair<int, UiQuestSlot*>> UiQuestRepeatWindow::Rows() const {
    std::vector<std::pair<int, UiQuestSlot*>> rows;
    for (const auto& [idx, ref] : _questSlotInstances)
        if (UiQuestSlot* row = ref.Get()) rows.emplace_back(idx, row);
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.second->Owner().SiblingIndex() < b.second->Owner().SiblingIndex();
    });
    return rows;
}

// A missing bar reads as 0, which a caller cannot tell from an empty one.
float UiQuestRepeatWindow::BarValue() const {
    const engine::Slider* bar = _silderRewardProgress.Get();
    return bar ? bar->Value() : 0.f;
}

std::string UiQuestRepeatWindow::RemainText() const {
    const engine::Label* label = _lbRemainTime.Get();
    return label ? label->Text() : std::string();
}

// ---- the two periods ----

std::vector<UiQuestRepeatWindow::QuestRow> UiQuestDailyWindow::QuestRows() const {
    // Copies the daily table into the shared row shape, so the base page needs no knowledge of
    // which table it shows.
    std::vector<QuestRow> rows;
    for (const auto& row : TableManager::Instance().DailyQuestTableData()->Infos)
        rows.push_back({row.idx, row.repeat_quest_type, row.clear_count, row.point});
    return rows;
}

std::vector<UiQuestRepeatWindow::BoxRow> UiQuestDailyWindow::BoxRows() const {
    std::vector<BoxRow> rows;
    for (const auto& row : TableManager::Instance().DailyQuestRewardTableData()->Infos) rows.push_back({row.idx, row.point});
    return rows;
}

int UiQuestDailyWindow::RewardCount() const {
    const auto& record = UserManager::Instance().DailyQuestData;
    return record ? record->reward_count : 0;
}

int UiQuestDailyWindow::PeriodCount() const { return UserUtil::GetDayCount(); }
// Read each time a countdown starts, so a countdown started after a reset picks up the date the
// manager holds then.
DateTime UiQuestDailyWindow::ResetTime() const { return QuestManager::Instance().DailyQuestUpdateDate; }

std::vector<UiQuestRepeatWindow::QuestRow> UiQuestWeeklyWindow::QuestRows() const {
    std::vector<QuestRow> rows;
    // The weekly table is mapped field by field in the order QuestRow declares; the braces fill by
    // position, so reordering that struct would mix up the values.
    for (const auto& row : TableManager::Instance().WeeklyQuestTableData()->Infos)
        rows.push_back({row.idx, row.repeat_quest_type, row.clear_count, row.point});
    return rows;
}

std::vector<UiQuestRepeatWindow::BoxRow> UiQuestWeeklyWindow::BoxRows() const {
    std::vector<BoxRow> rows;
    for (const auto& row : TableManager::Instance().WeeklyQuestRewardTableData()->Infos) rows.push_back({row.idx, row.point});
    return rows;
}

// Counts only claims in the weekly record, so daily claims do not affect which weekly boxes open.
int UiQuestWeeklyWindow::RewardCount() const {
    const auto& record = UserManager::Instance().WeeklyQuestData;
    return record ? record->reward_count : 0;
}

int UiQuestWeeklyWindow::PeriodCount() const { return UserUtil::GetWeekCount(); }
DateTime UiQuestWeeklyWindow::ResetTime() const { return QuestManager::Instance().WeeklyQuestUpdateDate; }
