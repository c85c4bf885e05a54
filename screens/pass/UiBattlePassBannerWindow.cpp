// The single-track pass view: banner, rows ordered around the last claimed step, the next-step claim and
// receive-all.
#include "screens/pass/UiBattlePassBannerWindow.h"

#include "core/atlas/AtlasManager.h"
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
#include "player/quest/QuestUtil.h"
#include "screens/pass/UiBattlePassGroupWindow.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiRewardIcons.h"
#include "ui/widgets/UiTemplateSpawn.h"
#include "ui/widgets/WidgetTemplate.h"

// ---- UiBattlePassSingleSlot ----

void UiBattlePassSingleSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    // The names are keys of the template's settings. A link may stay empty, which is why the
    // methods below test Get() before use.
    WidgetTemplate::Link(*this, p, "lbTitle", _lbTitle, ctx);
    WidgetTemplate::Link(*this, p, "lbTargetValue", _lbTargetValue, ctx);
    WidgetTemplate::Link(*this, p, "itemSlot", _itemSlot, ctx);
    WidgetTemplate::Link(*this, p, "button", _button, ctx);
    // The order of this list carries meaning: SetState uses the state's number as the index, so
    // the entries must stand as NONE, NORMAL, REWARDED.
    WidgetTemplate::LinkList(*this, p, "slotInstances", _slotInstances, ctx);
}

void UiBattlePassSingleSlot::SetTitle(std::string_view title) {
    if (engine::Label* label = _lbTitle.Get()) label->SetText(std::string(title));
}

void UiBattlePassSingleSlot::SetItem(const Reward& reward) {
    // The old icon goes first, since Spawn adds to _icons and a reused row would otherwise show
    // two.
    ClearItem();
    if (engine::Transform* parent = _itemSlot.Get()) UiRewardIcons::Spawn(*parent, reward, _icons);
}

void UiBattlePassSingleSlot::ClearItem() { UiRewardIcons::DespawnAll(_icons); }

void UiBattlePassSingleSlot::SetTargetValue(int current, int target) {
    if (engine::Label* label = _lbTargetValue.Get()) label->SetText(engine::Format("{0} / {1}", current, target));
}

void UiBattlePassSingleSlot::SetState(SLOT_STATE state) {
    _state = state;
    // Exactly the object at the state's index is switched on: NORMAL is 1, so object 1 shows while
    // 0 and 2 are hidden. If the list has no entry at that index, all of them end up hidden.
    for (size_t i = 0; i < _slotInstances.size(); ++i)
        if (engine::SceneObject* o = _slotInstances[i].Get()) o->SetActive(static_cast<int>(i) == static_cast<int>(state));
}

std::string UiBattlePassSingleSlot::Title() const {
    const engine::Label* label = _lbTitle.Get();
    return label ? label->Text() : std::string();
}

std::string UiBattlePassSingleSlot::TargetText() const {
    const engine::Label* label = _lbTargetValue.Get();
    return label ? label->Text() : std::string();
}

// ---- UiBattlePassBannerWindow ----

void UiBattlePassBannerWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _bannerImage = BindNode<engine::Image>("bannerImage");
    _bannerText = BindNode<engine::Label>("bannerText");
    _scrollRect = BindNode<engine::ScrollRect>("scrollRect");
    _spawnPool = Owner().AddComponent<engine::SpawnPool>();
    // The listener holds a Ref instead of a bare this, so a press that comes after the window is
    // gone does nothing.
    engine::Ref<UiBattlePassBannerWindow> self(this);
    if (auto* all = BindNode<engine::Button>("buttonAllReceive", true))
        all->OnClick().AddListener([self] { if (self) self->OnClickAllReceiveButton(); });
}

// Only stores the pass; drawing waits for Open or Refresh. MAX stands for an unknown pass, and
// then the previously stored pass and kind both stay in place.
void UiBattlePassBannerWindow::SetBattlePassData(int passId) {
    const BATTLE_PASS_TYPE type = BattlePassManager::Instance().GetBattlePassType(passId);
    if (type == BATTLE_PASS_TYPE::MAX) return;
    _currentSeasonIdx = passId;
    _currentBattlePassType = type;
}

void UiBattlePassBannerWindow::Open() {
    UiBaseWindow::Open();
    Refresh();
}

void UiBattlePassBannerWindow::Quit() {
    UiBaseWindow::Quit();
    // The rows themselves stay in _slotInstances; the next RefreshSlotList returns them to the
    // pool and reads the claimed steps again.
    _currentReceiveFreeStep = -1;
    _currentReceivePayStep = -1;
}

void UiBattlePassBannerWindow::Refresh() {
    RefreshBanner();
    RefreshSlotList();
}

void UiBattlePassBannerWindow::RefreshBanner() {
    const auto* row = TableUtil::FindEventBattlePassTableData(_currentSeasonIdx);
    // Without a table row the banner keeps whatever it showed before.
    if (!row) return;
    if (engine::Image* image = _bannerImage.Get()) {
        const auto sprite = AtlasManager::Instance().GetSprite(row->atlas_name, row->icon_name);
        image->SetSprite(sprite ? sprite->ImageName() : std::string());
    }
    if (engine::Label* label = _bannerText.Get()) label->SetText(row->banner_text);
}

// Rebuilds the list from scratch: reads the claimed steps, returns the old rows to the pool, then
// spawns one row per step. Claims call this again, so the rows and the stored step numbers move on
// together.
void UiBattlePassBannerWindow::RefreshSlotList() {
    const auto [freeStep, paidStep] = BattlePassClaim::ClaimedSteps(_currentSeasonIdx);
    _currentReceiveFreeStep = freeStep;
    _currentReceivePayStep = paidStep;
    engine::SpawnPool* pool = _spawnPool.Get();
    for (auto& [step, ref] : _slotInstances)
        if (UiBattlePassSingleSlot* row = ref.Get()) {
            // The icon is taken off while the row is still in use, so a pooled row does not hold
            // on to one.
            row->ClearItem();
            if (pool) pool->Despawn(&row->Owner());
        }
    _slotInstances.clear();
    // Tested only after the old rows are gone, so a pass of another kind shows an empty list and
    // not the rows of the pass before it.
    if (_currentBattlePassType != BATTLE_PASS_TYPE::EVENT || !pool) return;
    const std::vector<PassStep> steps = BattlePassClaim::Steps(_currentSeasonIdx);
    engine::ScrollRect* list = _scrollRect.Get();
    engine::RectTransform* content = list ? list->Content() : nullptr;
    if (steps.empty() || !content) return;
    const int claimed = _currentReceivePayStep;
    engine::Ref<UiBattlePassBannerWindow> self(this);
    // The order holds step numbers, counted from 1, not indexes; step 1 is therefore steps[0].
    for (const int s : BattlePassClaim::SingleTrackOrder(static_cast<int>(steps.size()), claimed)) {
        const PassStep& step = steps[static_cast<size_t>(s - 1)];
        engine::SceneObject* object = SpawnUiTemplate(*pool, SINGLE_SLOT_NAME, content->GetTransform());
        UiBattlePassSingleSlot* row = object ? object->GetComponent<UiBattlePassSingleSlot>() : nullptr;
        if (!row) continue;
        row->SetTitle(QuestUtil::GetQuestTypeText(step.QuestType, step.Target, step.Param1, step.Param2).value_or(""));
        // The row has room for one icon, so only the first paid reward is drawn. A step without
        // any clears the slot.
        if (step.PaidRewards && !step.PaidRewards->empty()) row->SetItem(step.PaidRewards->front());
        else row->ClearItem();
        row->SetTargetValue(step.Progress, step.Target);
        if (engine::Button* button = row->GetButton()) {
            // A row from the pool may still carry the listener of its earlier use; without this,
            // one press would claim twice.
            button->OnClick().RemoveAllListeners();
            button->OnClick().AddListener([self] { if (self) self->OnClickReceiveButton(); });
        }
        using S = UiBattlePassSingleSlot::SLOT_STATE;
        // Only the step right after the last claimed one can be NORMAL. With 3 claimed and steps 4
        // and 5 reached, rows 1 to 3 are REWARDED, row 4 is NORMAL and row 5 stays NONE until 4 is
        // claimed.
        row->SetState(claimed >= s ? S::REWARDED : step.IsReached() && s == claimed + 1 ? S::NORMAL : S::NONE);
        _slotInstances.emplace_back(s, row);
    }
}

void UiBattlePassBannerWindow::OnClickReceiveButton() {
    if (!UserManager::Instance().FindBattlePassStepPaid(_currentSeasonIdx)) return;
    // Asked at the press, because the pass may have run out after the rows were drawn.
    if (QuestUtil::IsPassExpired(_currentSeasonIdx)) {
        UiUtil::SetSimpleMessage(UiBattlePassGroupWindow::EXPIRED_TEXT);
        return;
    }
    // The step comes from the stored claim state, not from the pressed row. With 3 claimed, any
    // row's button asks for step 4; the redraw below then reads the new state, so the next press
    // asks for 5. An empty optional means nothing was claimed, and the list is left alone.
    const std::optional<std::vector<Reward>> rewards =
        BattlePassClaim::ClaimStep(_currentSeasonIdx, _currentReceivePayStep + 1, true);
    if (!rewards) return;
    ShowPassRewardPopup(*rewards);
    RefreshSlotList();
}

void UiBattlePassBannerWindow::OnClickAllReceiveButton() {
    if (QuestUtil::IsPassExpired(_currentSeasonIdx)) {
        UiUtil::SetSimpleMessage(UiBattlePassGroupWindow::EXPIRED_TEXT);
        return;
    }
    // Unlike the single claim, this has no paid check of its own; an empty result is what brings
    // up the nothing-to-claim message.
    const std::vector<Reward> rewards = BattlePassClaim::ClaimAll(_currentSeasonIdx);
    if (rewards.empty()) {
        UiUtil::SetSimpleMessage(UiBattlePassGroupWindow::NOTHING_TEXT);
        return;
    }
    ShowPassRewardPopup(rewards);
    RefreshSlotList();
}

std::string UiBattlePassBannerWindow::BannerText() const {
    const engine::Label* label = _bannerText.Get();
    return label ? label->Text() : std::string();
}

std::string UiBattlePassBannerWindow::BannerSprite() const {
    const engine::Image* image = _bannerImage.Get();
    return image ? image->Sprite() : std::string();
}
