// The selective box popup: the reward toggles, the chosen reward, the long-press tooltip and the confirmation.
#include "screens/shop/UiSelectRewardPopupWindow.h"

#include <string>

#include "core/atlas/AtlasManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "data/tables/Tables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "player/UserManager.h"
#include "player/record/RecordUtil.h"
#include "ui/framework/MainUiController.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/PointerListeners.h"
#include "ui/widgets/UiItemSlot.h"
#include "ui/widgets/UiSimpleToolTip.h"
#include "ui/widgets/UiSlotSpawn.h"
#include "ui/widgets/WidgetTemplate.h"

namespace {

// A missing sprite still writes to the image, with an empty name, so the picture of an earlier
// reward or box is replaced rather than left standing.
void SetSprite(engine::Image* image, const std::optional<engine::AtlasSprite>& sprite) {
    if (image) image->SetSprite(sprite ? sprite->ImageName() : std::string());
}

// Quits the tooltip only when one exists and reports itself open, so the click and exit handlers
// can call this without knowing whether a long press came before.
void CloseTooltip() {
    if (UiSimpleToolTip::IsInstance())
        if (UiSimpleToolTip* tip = UiSimpleToolTip::Instance(); tip && tip->IsOpen(false)) tip->Quit();
}

} // namespace

// ---- UiSelectableRewardSlot ----

void UiSelectableRewardSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "imageSlot", _imageSlot, ctx);
    WidgetTemplate::Link(*this, p, "imageIcon", _imageIcon, ctx);
    WidgetTemplate::Link(*this, p, "labelCount", _labelCount, ctx);
    WidgetTemplate::Link(*this, p, "toggle", _toggle, ctx);
}

// Pointer, click and toggle listeners are added once per slot object. ClearSlot does not remove
// them, so _bound has to stay set while the slot is reused, or one click would flip the toggle
// twice. Each listener holds a Ref and tests it before calling back.
void UiSelectableRewardSlot::OnStart() {
    if (_bound) return;
    _bound = true;
    engine::Ref<UiSelectableRewardSlot> self(this);
    if (auto* down = Owner().GetComponent<PointerDownListener>())
        down->onPointerDown.AddListener([self] { if (self) self->OnPointerDown(); });
    if (auto* exit = Owner().GetComponent<PointerExitListener>())
        exit->onPointerExit.AddListener([self] { if (self) self->OnPointerExit(); });
    if (auto* button = Owner().GetComponent<engine::Button>())
        button->OnClick().AddListener([self] { if (self) self->OnPointerClick(); });
    if (engine::Toggle* toggle = _toggle.Get())
        toggle->OnValueChanged().AddListener([self](bool on) { if (self) self->OnChangeToggle(on); });
}

// The long-press watch ends with the slot's visibility, so a slot that is switched off while held
// cannot bring up a tooltip later.
void UiSelectableRewardSlot::OnDisable() { StopAllRoutines(); }

void UiSelectableRewardSlot::SetToggleGroup(engine::ToggleGroup* group) {
    if (engine::Toggle* toggle = _toggle.Get()) toggle->SetGroup(group);
}

void UiSelectableRewardSlot::SetToggle(bool on) {
    if (engine::Toggle* toggle = _toggle.Get()) toggle->SetIsOn(on);
}

void UiSelectableRewardSlot::SetRewardInfo(const Reward& reward) {
    _cachedReward = reward;
    SetSprite(_imageIcon.Get(), UiUtil::GetRewardSprtie(reward));
    if (engine::Label* count = _labelCount.Get()) {
        // An amount of 0 hides the label and leaves its old text in place; the text is written
        // again before the label is next shown, so the stale number never appears.
        count->Owner().SetActive(reward.Amount != 0);
        if (reward.Amount != 0) count->SetText(std::to_string(reward.Amount));
    }
}

void UiSelectableRewardSlot::SetSlot(int32_t grade) { SetSprite(_imageSlot.Get(), UiUtil::GetEquipmentGradeSlot(grade)); }

// Undoes what AddSelectableItemSlot attached. Dropping the select listeners matters most: a slot
// reused by a later box would otherwise report to the earlier listener as well as the new one.
void UiSelectableRewardSlot::ClearSlot() {
    _dataIndex = 0;
    SetToggleGroup(nullptr);
    _onSelect.clear();
}

void UiSelectableRewardSlot::OnChangeToggle(bool on) {
    if (_onSelect.empty()) return;
    // Turning on the slot with data index 2 reports 2, and turning it off reports -1, which
    // OnClickSlot takes as no choice.
    const int32_t reported = on ? _dataIndex : -1;
    // A slot whose own index is -1 stays silent when turned on, because its report could not be
    // told from a slot being turned off.
    if (on && _dataIndex == -1) return;
    // The loop runs over a copy, since a listener may add a listener or clear the slot, and
    // changing the vector during the loop would invalidate its iterators.
    const auto listeners = _onSelect;
    for (const SelectDelegate& listener : listeners) listener(reported);
}

// _isPressed has to be true before the routine starts, because LongPress tests it at its first
// check. An inactive slot gets no routine.
void UiSelectableRewardSlot::OnPointerDown() {
    _isPressed = true;
    if (Owner().ActiveInHierarchy()) StartRoutine(LongPress());
}

engine::Routine UiSelectableRewardSlot::LongPress() {
    // A countdown of 0.6 lowered by 0.2 at each check, in single precision, the first check at the press: it is
    // no longer above zero at the fifth check, 0.8 s on.
    float left = 0.6f;
    // Letting go or leaving the slot only lowers _isPressed; the watch notices at its next check.
    // A press released at 0.3 s ends at the 0.4 s check without a tooltip.
    while (_isPressed) {
        if (left <= 0.0f) {
            // Remembered past the end of the routine so that the click sent when the finger lifts
            // is known to belong to a long press and leaves the toggle alone.
            _isLongPress = true;
            _isPressed = false;
            OnClickLongPress();
            co_return;
        }
        left -= LONG_PRESS_STEP;
        co_await CoroutineManager::Waitforseconds(LONG_PRESS_STEP);
    }
}

// Needs the reward cached by SetRewardInfo; a reward of type NONE has nothing to describe and
// shows no tooltip. Position and text are set before the tooltip opens.
void UiSelectableRewardSlot::OnClickLongPress() {
    if (_cachedReward.RewardType == REWARD_TYPE::NONE) return;
    _isPressed = false;
    UiSimpleToolTip* tip = UiSimpleToolTip::Instance();
    if (!tip) return;
    tip->SetPosition(Owner().GetTransform().Position());
    tip->SetTooltipText(UiUtil::ToTooltipText(_cachedReward));
    tip->Open();
}

void UiSelectableRewardSlot::OnPointerClick() {
    // After a long press the click only closes the tooltip. After a short one it inverts the
    // toggle, and the change reaches the popup through OnChangeToggle.
    if (!_isLongPress)
        if (engine::Toggle* toggle = _toggle.Get()) toggle->SetIsOn(!toggle->IsOn());
    _isPressed = false;
    _isLongPress = false;
    CloseTooltip();
}

// Leaving the slot cancels a watch still counting, as LongPress finds _isPressed false at its next
// check, and closes a tooltip already shown.
void UiSelectableRewardSlot::OnPointerExit() {
    _isPressed = false;
    CloseTooltip();
}

// ---- UiSelectRewardPopupWindow ----

void UiSelectRewardPopupWindow::OnCreate() {
    UiStaticPopupWindow::OnCreate();
    _scrollRect = BindNode<engine::ScrollRect>("scrollRect");
    _toggleGroup = BindNode<engine::ToggleGroup>("toggleGroup");
    if (engine::SceneObject* selected = BindObject("selectedLayoutGroup")) _selectedLayoutGroup = &selected->GetTransform();
    _imageIcon = BindNode<engine::Image>("imageIcon");
    _imageSlot = BindNode<engine::Image>("imageSlot");
    _textTitle = BindNode<engine::Label>("textTitle");
    _textDescription = BindNode<engine::Label>("textDescription");
    _textSelectCount = BindNode<engine::Label>("textSelectCount");
    // The button listeners capture a Ref instead of the bare pointer, so a click after the popup
    // is gone does nothing.
    engine::Ref<UiSelectRewardPopupWindow> self(this);
    if (auto* confirm = BindNode<engine::Button>("buttonReceive", true))
        confirm->OnClick().AddListener([self] { if (self) self->OnClickReward(); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

// Both lookups must succeed before _isInitialized is set, and Open refuses to run without it.
// Slots are appended and nothing is cleared here, so the popup must have gone through Clear since
// the last box; otherwise the old slots would stay in the list beside the new ones.
void UiSelectRewardPopupWindow::SetSelectiveBox(int32_t index) {
    const ItemTable::ItemData* item = TableUtil::FindItemTableData(index);
    if (!item) return;
    SetSprite(_imageIcon.Get(), AtlasManager::Instance().GetSprite(item->atlas_name, item->icon_name));
    SetSprite(_imageSlot.Get(), UiUtil::GetEquipmentGradeSlot(item->grade));
    if (engine::Label* title = _textTitle.Get()) title->SetText(item->item_name);
    if (engine::Label* description = _textDescription.Get()) description->SetText(item->item_description);
    const auto* box = TableManager::Instance().SelectiveBoxTableData()->TryFindData(index);
    if (!box) return;
    // The popup keeps its own list, and a slot's data index is its position in it. The same index
    // later picks the reward in OnClickSlot and OnClickReward and goes into the record.
    _rewardList = box->reward_list;
    for (size_t i = 0; i < _rewardList.size(); ++i) AddSelectableItemSlot(static_cast<int32_t>(i), _rewardList[i]);
    _selectedBoxTableId = index;
    _isInitialized = true;
}

void UiSelectRewardPopupWindow::AddSelectableItemSlot(int32_t dataIndex, const Reward& reward) {
    engine::ScrollRect* scroll = _scrollRect.Get();
    engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!content) return;
    auto* slot = UiUtil::SpawnUiSlot<UiSelectableRewardSlot>(std::string(UiSelectableRewardSlot::TEMPLATE_NAME), *content);
    if (!slot) return;
    // The index is set before the listener and the toggle because OnChangeToggle reports it; a
    // cleared slot carries index 0, which would stand for the first reward.
    slot->SetDataIndex(dataIndex);
    slot->SetToggleGroup(_toggleGroup.Get());
    engine::Ref<UiSelectRewardPopupWindow> self(this);
    slot->AddSelectEvent([self](int32_t index) { if (self) self->OnClickSlot(index); });
    slot->SetRewardInfo(reward);
    slot->SetSlot(UiUtil::GetRewardGrade(reward.RewardType, reward.Index));
    // Starts the slot unchosen whatever state it was in before. Should this raise a change, the
    // listener hears -1, which matches a popup without a choice.
    slot->SetToggle(false);
    _slotInstances.emplace_back(slot);
}

// The counter starts at 0 to agree with _selectedIndex, which is -1 at first and again after each
// Clear.
void UiSelectRewardPopupWindow::Open() {
    if (!_isInitialized) return;
    UiStaticPopupWindow::Open();
    SetCount(0);
    UiUtil::ResetScrollPosition(_scrollRect.Get());
}

void UiSelectRewardPopupWindow::SetCount(int32_t chosen) {
    if (engine::Label* count = _textSelectCount.Get()) count->SetText(engine::Format(COUNT_FORMAT, chosen, 1));
}

// The slot shown for the previous choice is removed first, so at most one chosen reward is on
// display. For -1 the removal is all that happens and the counter returns to 0; for index 2 of a
// list of five, the third reward is shown and the counter reads 1 / 1.
void UiSelectRewardPopupWindow::OnClickSlot(int32_t dataIndex) {
    _selectedIndex = dataIndex;
    ClearItemSlotInstance();
    if (dataIndex >= 0 && dataIndex < static_cast<int32_t>(_rewardList.size())) AddItemSlot(_rewardList[static_cast<size_t>(dataIndex)]);
    SetCount(dataIndex != -1 ? 1 : 0);
}

void UiSelectRewardPopupWindow::AddItemSlot(const Reward& reward) {
    engine::Transform* parent = _selectedLayoutGroup.Get();
    if (!parent) return;
    auto* slot = UiUtil::SpawnUiSlot<UiItemSlot>("UiItemSlot", *parent);
    if (!slot) return;
    UiUtil::ApplyItemSlotIcon(*slot, reward);
    _itemSlotInstances.emplace_back(slot);
}

void UiSelectRewardPopupWindow::ClearItemSlotInstance() { UiUtil::DespawnUiSlots(_itemSlotInstances); }

void UiSelectRewardPopupWindow::ClearInstance() {
    ClearItemSlotInstance();
    UiUtil::DespawnUiSlots(_slotInstances);
}

// Returns the popup to the state SetSelectiveBox expects: no slots, no choice and not initialized,
// so Open does nothing until another box is set.
void UiSelectRewardPopupWindow::Clear() {
    ClearInstance();
    _rewardList.clear();
    _selectedIndex = -1;
    _selectedBoxTableId = -1;
    _isInitialized = false;
}

void UiSelectRewardPopupWindow::Quit() {
    UiStaticPopupWindow::Quit();
    Clear();
}

void UiSelectRewardPopupWindow::OnClickReward() {
    // Covers both no choice (-1) and an index outside the list. The popup stays open after the
    // message, so the player can still pick a reward.
    if (_selectedIndex < 0 || _selectedIndex >= static_cast<int32_t>(_rewardList.size())) {
        UiUtil::SetMessage(NO_CHOICE_TEXT, "", nullptr, MessageWindowType::OneButton);
        return;
    }
    UserManager& store = UserManager::Instance();
    // The box is looked up first: a reward is shown only once it was granted for a box the player gave up.
    const NetBagData* box = store.FindItemData(_selectedBoxTableId);
    if (!box) {
        engine::Log::Warning("selective box: no box " + std::to_string(_selectedBoxTableId) + " is held");
        UiUtil::SetMessage(NO_BOX_TEXT, "", nullptr, MessageWindowType::OneButton);
        return;
    }
    // Taken by value, so the grant and the reward popup do not depend on _rewardList, which Quit
    // empties.
    const Reward reward = _rewardList[static_cast<size_t>(_selectedIndex)];
    // The box pointer is used for the last time here. The lines below go by _selectedBoxTableId,
    // so they do not rely on the entry outliving its consumption.
    store.ConsumeItem(box, 1);
    store.AddReward(REWARD_EVENT_TYPE::SELECTIVE_BOX, reward);
    RecordUtil::SetUseSelectiveBoxRecord(_selectedBoxTableId, _selectedIndex);
    MainUiController* root = UiUtil::GetMainUiController();
    // By now the reward is already granted; without a main controller or reward popup only the
    // display is skipped.
    if (UiRewardPopupWindow* popup = root ? root->UiRewardPopupWindow() : nullptr) {
        popup->SetItemReward(reward);
        popup->AddOpenEvent();
    }
    // Must stay last: Clear sets the box id and the selected index to -1, and the record above
    // needs both.
    Quit();
}
