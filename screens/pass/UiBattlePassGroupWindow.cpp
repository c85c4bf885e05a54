// The two-track pass view: header, step rows in the layout of the screen's orientation, claims and receive-all.
#include "screens/pass/UiBattlePassGroupWindow.h"

#include <algorithm>

#include "core/platform/OrientationManager.h"
#include "data/tables/QuestTables.h"
#include "data/tables/TableUtil.h"
#include "engine/pool/SpawnPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/quest/BattlePassClaim.h"
#include "player/extensions/ExtensionsText.h"
#include "player/quest/QuestUtil.h"
#include "screens/pass/UiEventPopupWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiTemplateSpawn.h"
#include "ui/widgets/UiTimer.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {
// Shows the object at index and hides the others. An index outside the list hides them all; empty
// references are skipped but still take up their position.
void ShowOne(const std::vector<engine::Ref<engine::SceneObject>>& objects, int index) {
    for (size_t i = 0; i < objects.size(); ++i)
        if (engine::SceneObject* o = objects[i].Get()) o->SetActive(static_cast<int>(i) == index);
}
// Turns a missing or empty reward list into a default Reward, so a row can always be filled, even
// for a step with nothing on one track.
Reward FirstOf(const std::vector<Reward>* rewards) { return rewards && !rewards->empty() ? rewards->front() : Reward(); }
} // namespace

// Shared by the group and banner views. It runs after the claim has been made, so a missing popup
// loses only the display, not the rewards. AddOpenEvent queues the popup instead of opening it at
// once.
void ShowPassRewardPopup(const std::vector<Reward>& rewards) {
    MainUiController* root = UiUtil::GetMainUiController();
    UiRewardPopupWindow* popup = root ? root->UiRewardPopupWindow() : nullptr;
    if (!popup) return;
    popup->SetItemRewards(&rewards, true);
    popup->AddOpenEvent();
}

// ---- UiBattlePassRewardSlot ----

void UiBattlePassRewardSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "imageReward", _imageReward, ctx);
    WidgetTemplate::Link(*this, p, "labelAmount", _labelAmount, ctx);
    WidgetTemplate::Link(*this, p, "button", _button, ctx);
    // SetSlotState picks from this list by the state's number, so the order must follow
    // SLOT_STATE.
    WidgetTemplate::LinkList(*this, p, "slotTypeInstances", _slotTypeInstances, ctx);
}

// The button gets one lasting listener here. What a press does is kept in _onClick, so a pooled
// row can change its callbacks without touching the button.
void UiBattlePassRewardSlot::OnStart() {
    if (engine::Button* button = _button.Get()) {
        engine::Ref<UiBattlePassRewardSlot> self(this);
        button->OnClick().AddListener([self] { if (self) self->OnClickButton(); });
    }
}

void UiBattlePassRewardSlot::OnClickButton() {
    // A copy: a callback may rebuild the rows, which clears this slot's callbacks.
    const std::vector<std::function<void()>> callbacks = _onClick;
    for (const auto& callback : callbacks)
        if (callback) callback();
}

void UiBattlePassRewardSlot::SetReward(const Reward& reward) {
    // Type NONE marks an empty slot: no sprite and no amount. Both are still written, because a
    // reused row would otherwise keep the previous step's reward.
    const bool empty = reward.RewardType == REWARD_TYPE::NONE;
    if (engine::Image* image = _imageReward.Get()) {
        const std::optional<engine::AtlasSprite> sprite = empty ? std::nullopt : UiUtil::GetRewardSprtie(reward);
        image->SetSprite(sprite ? sprite->ImageName() : std::string());
        // An image without a sprite is switched off, which covers both an empty slot and a reward
        // whose sprite was not found.
        image->SetEnabled(sprite.has_value());
    }
    if (engine::Label* label = _labelAmount.Get()) label->SetText(empty ? std::string() : Extensions::ToPrice(reward.Amount));
}

void UiBattlePassRewardSlot::SetSlotState(SLOT_STATE state) {
    _state = state;
    ShowOne(_slotTypeInstances, static_cast<int>(state));
}

std::string UiBattlePassRewardSlot::Amount() const {
    const engine::Label* label = _labelAmount.Get();
    return label ? label->Text() : std::string();
}

// ---- UiBattlePassCountSlot ----

void UiBattlePassCountSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "lbPointLevel", _lbPointLevel, ctx);
    WidgetTemplate::LinkList(*this, p, "nodeTypeInstance", _nodeTypeInstance, ctx);
}

void UiBattlePassCountSlot::SetPointLevel(int level) {
    if (engine::Label* label = _lbPointLevel.Get()) label->SetText(std::to_string(level));
}

// The second argument is ignored; only the node type decides which object is shown.
void UiBattlePassCountSlot::SetBattlePointState(NODE_TYPE type, bool) {
    _node = type;
    ShowOne(_nodeTypeInstance, static_cast<int>(type));
}

// ---- UiBattlePassGroupSlot ----

void UiBattlePassGroupSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::LinkList(*this, p, "orientationInstances", _orientationInstances, ctx);
    WidgetTemplate::LinkList(*this, p, "paidRewardSlots", _paid, ctx);
    WidgetTemplate::LinkList(*this, p, "freeRewardSlots", _free, ctx);
    WidgetTemplate::LinkList(*this, p, "countSlots", _count, ctx);
}

// Joins the three parallel lists by position into sets of paid slot, free slot and count slot. The
// shortest list sets the number: two paid, two free and one count slot give one group. The setters
// below write to every group, so whichever layout is shown has the same content.
std::vector<UiBattlePassGroupSlot::GroupData> UiBattlePassGroupSlot::Groups() const {
    std::vector<GroupData> groups;
    for (size_t i = 0; i < _paid.size() && i < _free.size() && i < _count.size(); ++i)
        groups.push_back({_paid[i], _free[i], _count[i]});
    return groups;
}

void UiBattlePassGroupSlot::SetState(SLOT_STATE state) {
    _currentState = state;
    ShowOne(_orientationInstances, static_cast<int>(state));
}

// The two unnamed numbers are the step's target and progress as passed by the window; this row
// does not show them.
void UiBattlePassGroupSlot::SetBattlePassRewardData(int step, const Reward& paid, const Reward& free, int, int,
                                                    int lastStep) {
    using NODE = UiBattlePassCountSlot::NODE_TYPE;
    // The first test wins, so in a pass with a single step that step is FIRST, not LAST. With
    // lastStep 5, step 1 is FIRST, 2 to 4 are CENTER and 5 is LAST.
    const NODE node = step == 1 ? NODE::FIRST : step == lastStep ? NODE::LAST : NODE::CENTER;
    for (const GroupData& group : Groups()) {
        if (auto* slot = group.PaidRewardSlot.Get()) {
            slot->SetTypePass();
            slot->SetReward(paid);
        }
        if (auto* slot = group.FreeRewardSlot.Get()) {
            slot->SetTypeFree();
            slot->SetReward(free);
        }
        if (auto* count = group.CountSlot.Get()) {
            count->SetPointLevel(step);
            count->SetBattlePointState(node, false);
        }
    }
}

void UiBattlePassGroupSlot::SetPaidRewardStep(bool isReceiveStep, bool isClear, bool isPaid) {
    using S = UiBattlePassRewardSlot::SLOT_STATE;
    // The order of the tests is the rule. An unpaid pass is LOCK whatever the progress; after that
    // a claimed step is COMPLETE, the claimable one NORMAL and the rest DISABLE.
    const S state = !isPaid ? S::LOCK : isReceiveStep ? S::COMPLETE : isClear ? S::NORMAL : S::DISABLE;
    for (const GroupData& group : Groups())
        if (auto* slot = group.PaidRewardSlot.Get()) slot->SetSlotState(state);
}

void UiBattlePassGroupSlot::SetFreeRewardStep(bool isReceiveStep, bool isClear) {
    using S = UiBattlePassRewardSlot::SLOT_STATE;
    // The same order as on the paid track but without LOCK, since free rewards need no purchase.
    const S state = isReceiveStep ? S::COMPLETE : isClear ? S::NORMAL : S::DISABLE;
    for (const GroupData& group : Groups())
        if (auto* slot = group.FreeRewardSlot.Get()) slot->SetSlotState(state);
}

void UiBattlePassGroupSlot::SetAddPaidCallback(std::function<void()> callback) {
    for (const GroupData& group : Groups())
        if (auto* slot = group.PaidRewardSlot.Get()) slot->SetAddClickEvent(callback);
}

void UiBattlePassGroupSlot::SetAddFreeCallback(std::function<void()> callback) {
    for (const GroupData& group : Groups())
        if (auto* slot = group.FreeRewardSlot.Get()) slot->SetAddClickEvent(callback);
}

// Has to run before the row returns to the pool: the callbacks hold the step number of this use,
// and a later use would fire them beside its own.
void UiBattlePassGroupSlot::Clear() {
    for (const GroupData& group : Groups()) {
        if (auto* slot = group.PaidRewardSlot.Get()) slot->ClearEvent();
        if (auto* slot = group.FreeRewardSlot.Get()) slot->ClearEvent();
    }
}

// ---- UiBattlePassGroupWindow ----

void UiBattlePassGroupWindow::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiBaseWindow::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::LinkList(*this, p, "orientationStateInstances", _orientationStateInstances, ctx);
    WidgetTemplate::LinkList(*this, p, "sliderList", _sliderList, ctx);
}

void UiBattlePassGroupWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _landscapeScrollRect = BindNode<engine::ScrollRect>("landscapeScrollRect");
    _portraitScrollRect = BindNode<engine::ScrollRect>("portraitScrollRect");
    _lbPassSesson = BindNode<engine::Label>("lbPassSesson");
    _lbLevel = BindNode<engine::Label>("lbLevel");
    _lbExp = BindNode<engine::Label>("lbExp");
    _sliderPassExp = BindNode<engine::Slider>("sliderPassExp");
    // The key strings, odd spellings included, are the names looked up in the template and must
    // change together with it.
    _uiTimmer = BindNode<UiTimer>("uiTimmer");
    _spawnPool = Owner().AddComponent<engine::SpawnPool>();
    engine::Ref<UiBattlePassGroupWindow> self(this);
    if (auto* all = BindNode<engine::Button>("buttonAllReceive", true))
        all->OnClick().AddListener([self] { if (self) self->OnClickAllReceiveButton(); });
}

void UiBattlePassGroupWindow::OnDestroy() {
    // An id of -1 means nothing is registered. The manager is asked for only if it still exists,
    // as it may be gone before this view.
    if (_orientationEvent != -1 && !OrientationManager::IsNull()) OrientationManager::Instance().RemoveEvent(_orientationEvent);
    _orientationEvent = -1;
    UiBaseWindow::OnDestroy();
}

// The kind is stored before the header is filled, because RefetshBannerInfo chooses by it. The
// rows are not touched here; they follow in Open.
void UiBattlePassGroupWindow::SetBattlePassData(int passId, BATTLE_PASS_TYPE type) {
    _currentSeasonIdx = passId;
    _currentBattlePassType = type;
    RefetshBannerInfo();
}

void UiBattlePassGroupWindow::Open() {
    UiBaseWindow::Open();
    // A view set up before its first showing had no labels bound yet: the header is filled again.
    RefetshBannerInfo();
    // Registers once per showing: a second Open without a Quit between them keeps the existing
    // registration, so a turn of the screen does not rebuild the rows twice.
    if (_orientationEvent == -1) {
        engine::Ref<UiBattlePassGroupWindow> self(this);
        _orientationEvent = OrientationManager::Instance().AddEvent([self] {
            // The view may be destroyed or closed when the event arrives, so both are checked
            // before anything is rebuilt.
            if (UiBattlePassGroupWindow* view = self.Get(); view && view->IsOpen(false)) view->RefreshOrientation();
        });
    }
    // This also builds the rows, so Open does not call RefreshSlotList itself.
    RefreshOrientation();
}

void UiBattlePassGroupWindow::Quit() {
    UiBaseWindow::Quit();
    // Resetting the id lets the next Open register again. While the view is closed, turning the
    // screen costs nothing, and Open lays the rows out for the orientation it then finds.
    if (_orientationEvent != -1 && !OrientationManager::IsNull()) OrientationManager::Instance().RemoveEvent(_orientationEvent);
    _orientationEvent = -1;
    _currentReceiveFreeStep = -1;
    _currentReceivePayStep = -1;
    // Drops a slider update that is still waiting for the end of its frame.
    StopAllRoutines();
}

// Any other kind, such as the unset one, leaves the header as it was.
void UiBattlePassGroupWindow::RefetshBannerInfo() {
    if (_currentBattlePassType == BATTLE_PASS_TYPE::COMMON) SetCommonBattlePassData();
    else if (_currentBattlePassType == BATTLE_PASS_TYPE::EVENT) SetEventBattlePassData();
}

void UiBattlePassGroupWindow::SetCommonBattlePassData() {
    const auto* row = TableUtil::FindCommonBattlePassTableData(_currentSeasonIdx);
    if (!row) return;
    if (engine::Label* label = _lbPassSesson.Get()) label->SetText(row->name_idx);
    engine::Ref<UiBattlePassGroupWindow> self(this);
    if (UiTimer* timer = _uiTimmer.Get()) {
        // A common pass runs in whole weeks from the player's registration day. Date() drops the
        // time of day, and the result is taken as UTC: registered on the 5th at 14:30 with an
        // end_week_count of 2, the pass ends at 00:00 on the 19th.
        const DateTime regist = UserManager::Instance().PlayerOrEmpty().reg_date;
        const DateTime end = DateTime(regist.Date().Ticks(), DateTimeKind::Utc).AddDays(7.0 * row->end_week_count);
        timer->Set(end, [self] { if (self) self->SetExpireState(); });
    }
    // The name and timer are already set by now; without steps only the level, points and bar are
    // left alone.
    if (BattlePassClaim::Steps(_currentSeasonIdx).empty()) return;
    const PassLevel level = BattlePassClaim::CommonLevel(_currentSeasonIdx);
    // At the top level there is no next range to count towards, so the maximum text takes the
    // place of the two numbers.
    if (engine::Label* label = _lbExp.Get())
        label->SetText(level.IsMax ? std::string(UiUtil::MAX_TEXT) : engine::Format(EXP_FORMAT, level.Current, level.Range));
    if (engine::Slider* bar = _sliderPassExp.Get()) bar->SetValueWithoutNotify(level.Ratio);
    if (engine::Label* label = _lbLevel.Get()) label->SetText(std::to_string(level.Level));
}

void UiBattlePassGroupWindow::SetEventBattlePassData() {
    const auto* row = TableUtil::FindEventBattlePassTableData(_currentSeasonIdx);
    if (!row) return;
    engine::Ref<UiBattlePassGroupWindow> self(this);
    // If the end date cannot be parsed, the timer is not set and the rest of the header is still
    // filled.
    if (UiTimer* timer = _uiTimmer.Get())
        if (const std::optional<DateTime> end = BattlePassManager::ParseTableDateUtc(row->end_date))
            timer->Set(*end, [self] { if (self) self->SetExpireState(); });
    if (engine::Label* label = _lbPassSesson.Get()) label->SetText(row->name_idx);
    const std::vector<PassStep> steps = BattlePassClaim::Steps(_currentSeasonIdx);
    // Also keeps total above zero for the division below.
    if (steps.empty()) return;
    // Event steps collect no points: each is reached by its own task, so the header counts the steps reached.
    const int reached = static_cast<int>(std::count_if(steps.begin(), steps.end(), [](const PassStep& s) { return s.IsReached(); }));
    const int total = static_cast<int>(steps.size());
    if (engine::Label* label = _lbLevel.Get()) label->SetText(std::to_string(reached));
    if (engine::Label* label = _lbExp.Get())
        label->SetText(reached >= total ? std::string(UiUtil::MAX_TEXT) : engine::Format(EXP_FORMAT, reached, total));
    if (engine::Slider* bar = _sliderPassExp.Get()) bar->SetValueWithoutNotify(static_cast<float>(reached) / static_cast<float>(total));
}

// Does not change this view directly: the event popup is asked to refresh its battle pass part.
// Besides the timers, ReceiveReward uses it after a claim attempt.
void UiBattlePassGroupWindow::SetExpireState() {
    MainUiController* root = UiUtil::GetMainUiController();
    if (UiEventPopupWindow* popup = root ? root->UiEventPopupWindow() : nullptr) popup->RefreshBattlePass();
}

// Every orientation other than LandScape gets the portrait list.
engine::ScrollRect* UiBattlePassGroupWindow::List(ScreenOrientation orientation) const {
    return orientation == ScreenOrientation::LandScape ? _landscapeScrollRect.Get() : _portraitScrollRect.Get();
}

void UiBattlePassGroupWindow::RefreshOrientation() {
    // The template must list the landscape object first and the portrait one second.
    ShowOne(_orientationStateInstances, OrientationManager::IsLandscape() ? 0 : 1);
    // Before a pass has been set the id is -1 and there is nothing to list.
    if (_currentSeasonIdx != -1) RefreshSlotList();
}

// Rebuilds all rows for the current pass and orientation. The claimed steps are read afresh each
// time, so running this after a claim is enough to move the claimable step on.
void UiBattlePassGroupWindow::RefreshSlotList() {
    const auto [freeStep, paidStep] = BattlePassClaim::ClaimedSteps(_currentSeasonIdx);
    _currentReceiveFreeStep = freeStep;
    _currentReceivePayStep = paidStep;
    engine::SpawnPool* pool = _spawnPool.Get();
    for (const auto& ref : _slotInstances)
        if (UiBattlePassGroupSlot* row = ref.Get()) {
            // Callbacks go before the row does, so that a pooled row carries no claim for an old
            // step.
            row->Clear();
            if (pool) pool->Despawn(&row->Owner());
        }
    // Emptied ahead of the early returns below, so a pass without steps leaves no references to
    // pooled rows.
    _slotInstances.clear();
    const std::vector<PassStep> steps = BattlePassClaim::Steps(_currentSeasonIdx);
    if (steps.empty() || !pool) return;
    const bool landscape = OrientationManager::IsLandscape();
    // Rows are spawned only into the list of the current orientation, which is why a turn of the
    // screen needs a full rebuild.
    engine::ScrollRect* list = List(landscape ? ScreenOrientation::LandScape : ScreenOrientation::Portarit);
    engine::RectTransform* content = list ? list->Content() : nullptr;
    if (!content) return;
    const bool paid = UserManager::Instance().FindBattlePassStepPaid(_currentSeasonIdx);
    const int count = static_cast<int>(steps.size());
    int highest = 0;
    engine::Ref<UiBattlePassGroupWindow> self(this);
    for (const PassStep& step : steps) {
        engine::SceneObject* object = SpawnUiTemplate(*pool, GROUP_SLOT_NAME, content->GetTransform());
        UiBattlePassGroupSlot* row = object ? object->GetComponent<UiBattlePassGroupSlot>() : nullptr;
        if (!row) continue;
        const int s = step.Step;
        row->SetState(landscape ? UiBattlePassGroupSlot::SLOT_STATE::LANDSCAPE : UiBattlePassGroupSlot::SLOT_STATE::PORTRAIT);
        row->SetBattlePassRewardData(s, FirstOf(step.PaidRewards), FirstOf(step.FreeRewards), step.Target, step.Progress, count);
        const bool reached = step.IsReached();
        // Keeps the highest step number reached, not how many were reached: with steps 1, 2 and 4
        // of 10 reached, the path is filled to 0.4.
        if (reached) highest = std::max(highest, s);
        // Each track advances on its own, one step at a time. On a paid pass with 2 paid and 4
        // free steps claimed and 5 reached, the paid side shows 1 and 2 COMPLETE and 3 NORMAL,
        // with 4 and 5 DISABLE until 3 is claimed; the free side shows 1 to 4 COMPLETE and 5
        // NORMAL.
        row->SetPaidRewardStep(_currentReceivePayStep >= s, reached && s == _currentReceivePayStep + 1, paid);
        row->SetFreeRewardStep(_currentReceiveFreeStep >= s, reached && s == _currentReceiveFreeStep + 1);
        // Attached in every state, so the slot's look does not block a press; the claim call
        // decides whether the step is given out. The step number is copied, since the loop
        // variable is gone by the time of the press.
        row->SetAddPaidCallback([self, s] { if (self) self->OnClickPaidReceive(s); });
        row->SetAddFreeCallback([self, s] { if (self) self->OnClickFreeReceive(s); });
        _slotInstances.emplace_back(row);
    }
    // Two rebuilds in one frame would otherwise leave two waiting updates. The count cannot be
    // zero here, as an empty step list has already returned.
    StopAllRoutines();
    StartRoutine(UpdateSliders(static_cast<float>(highest) / static_cast<float>(count)));
}

// The value is taken by copy because the routine goes on after the caller has returned.
engine::Routine UiBattlePassGroupWindow::UpdateSliders(float value) {
    // The path is laid out with the rows: its sliders are set once this frame's layout is done.
    co_await engine::WaitEndOfFrame{};
    for (const auto& ref : _sliderList)
        if (engine::Slider* slider = ref.Get()) slider->SetValueWithoutNotify(value);
}

void UiBattlePassGroupWindow::OnClickFreeReceive(int step) { ReceiveReward(step, false); }

void UiBattlePassGroupWindow::OnClickPaidReceive(int step) {
    // A press on the paid track without the purchase ends here without a message.
    if (!UserManager::Instance().FindBattlePassStepPaid(_currentSeasonIdx)) return;
    ReceiveReward(step, true);
}

void UiBattlePassGroupWindow::ReceiveReward(int step, bool isPaid) {
    if (QuestUtil::IsPassExpired(_currentSeasonIdx)) {
        UiUtil::SetSimpleMessage(EXPIRED_TEXT);
        return;
    }
    // The pressed row's own step is asked for, on the given track. An empty optional means the
    // claim did not go through, so there is no popup and the rows stay.
    const std::optional<std::vector<Reward>> rewards = BattlePassClaim::ClaimStep(_currentSeasonIdx, step, isPaid);
    if (rewards) {
        ShowPassRewardPopup(*rewards);
        RefreshSlotList();
    }
    // Runs after a refused claim too, so the event popup is refreshed either way; only the expiry
    // return above skips it.
    SetExpireState();
}

void UiBattlePassGroupWindow::OnClickAllReceiveButton() {
    if (QuestUtil::IsPassExpired(_currentSeasonIdx)) {
        UiUtil::SetSimpleMessage(EXPIRED_TEXT);
        return;
    }
    // Claims first and reports after: an empty list means nothing could be claimed. One popup then
    // shows everything together, and the rows are rebuilt once.
    const std::vector<Reward> rewards = BattlePassClaim::ClaimAll(_currentSeasonIdx);
    if (rewards.empty()) {
        UiUtil::SetSimpleMessage(NOTHING_TEXT);
        return;
    }
    ShowPassRewardPopup(rewards);
    RefreshSlotList();
}

std::string UiBattlePassGroupWindow::LevelText() const {
    const engine::Label* label = _lbLevel.Get();
    return label ? label->Text() : std::string();
}

std::string UiBattlePassGroupWindow::ExpText() const {
    const engine::Label* label = _lbExp.Get();
    return label ? label->Text() : std::string();
}

float UiBattlePassGroupWindow::ExpValue() const {
    const engine::Slider* bar = _sliderPassExp.Get();
    return bar ? bar->Value() : 0.f;
}

// Empty references are left out, so a position in the result matches _sliderList only when every
// slider is linked.
std::vector<float> UiBattlePassGroupWindow::PathValues() const {
    std::vector<float> values;
    for (const auto& ref : _sliderList)
        if (const engine::Slider* slider = ref.Get()) values.push_back(slider->Value());
    return values;
}
