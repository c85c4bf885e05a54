// UiSelectRewardPopupWindow: a selective box's rewards as toggles of one group, the chosen one in its own slot,
// and the confirmation that opens the box; UiSelectableRewardSlot is one reward of the list.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/pools/IReuseUiPool.h"
#include "data/values/Reward.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/framework/UiStaticPopupWindow.h"

namespace engine {
class Button;
class Image;
class Label;
class ScrollRect;
class TemplateBuildContext;
class TemplateValue;
class Toggle;
class ToggleGroup;
} // namespace engine
class UiItemSlot;

/// One reward of a selective box: a toggle of the popup's group; a long press shows the reward's tooltip instead.
class UiSelectableRewardSlot : public engine::UiBehaviour, public IReuseUiPool {
public:
    static constexpr std::string_view TEMPLATE_NAME = "UiSelectableRewardSlot";
    /// Checks of a held press, every 0.2 s, before the tooltip shows (0.8 s in all).
    static constexpr float LONG_PRESS_STEP = 0.2f;
    /// Hears the data index of a reward turned on, -1 for one turned off.
    using SelectDelegate = std::function<void(int32_t)>;

    void SetToggleGroup(engine::ToggleGroup* group);
    void SetToggle(bool on);
    void SetDataIndex(int32_t index) { _dataIndex = index; }
    void AddSelectEvent(SelectDelegate listener) { _onSelect.push_back(std::move(listener)); }
    /// The reward's icon, and its amount (hidden for 0).
    void SetRewardInfo(const Reward& reward);
    void SetSlot(int32_t grade);
    /// Pool hook: no index, group or listeners.
    void ClearSlot() override;

    /// The pointer went down: the long-press watch starts.
    void OnPointerDown();
    /// The press ended as a click: a short press flips the toggle; an open tooltip closes.
    void OnPointerClick();
    void OnPointerExit();

    engine::Toggle* Toggle() const { return _toggle.Get(); }
    engine::Label* CountLabel() const { return _labelCount.Get(); }
    int32_t DataIndex() const { return _dataIndex; }

    /// Reads "imageSlot", "imageIcon", "labelCount" and "toggle".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnStart() override;
    void OnDisable() override;

private:
    void OnChangeToggle(bool on);
    void OnClickLongPress();
    engine::Routine LongPress();

    engine::Ref<engine::Image> _imageSlot;
    engine::Ref<engine::Image> _imageIcon;
    engine::Ref<engine::Label> _labelCount;
    engine::Ref<engine::Toggle> _toggle;
    std::vector<SelectDelegate> _onSelect;
    Reward _cachedReward;
    bool _isPressed = false;
    bool _isLongPress = false;
    int32_t _dataIndex = 0;
    bool _bound = false;
};

/// Reached through the main UI controller's accessor; callers call SetSelectiveBox on the closed popup and then
/// Open. The box, the reward and the record are applied only on confirmation.
class UiSelectRewardPopupWindow : public UiStaticPopupWindow<UiSelectRewardPopupWindow> {
public:
    static constexpr std::string_view COUNT_FORMAT = "선택한 보상 ({0} / {1})";
    static constexpr std::string_view NO_CHOICE_TEXT = "보상을 선택해주세요.";
    static constexpr std::string_view NO_BOX_TEXT = "선택 상자가 없습니다.";

    /// Fills the popup for the box item id; a box without an item or a selective-box row leaves it closed.
    void SetSelectiveBox(int32_t index);
    /// Nothing unless the box was found; else opens with the counter at (0 / 1) and the list at the top.
    void Open() override;
    using UiStaticPopupWindow::Open;
    /// Base quit, then everything is cleared.
    void Quit() override;
    void Clear();
    /// A reward slot's report: the chosen reward (-1: none).
    void OnClickSlot(int32_t dataIndex);
    /// Opens one held box for the chosen reward, records it and queues the reward popup; closes the popup.
    void OnClickReward();

    bool IsInitialized() const { return _isInitialized; }
    int32_t SelectedIndex() const { return _selectedIndex; }
    const std::vector<engine::Ref<UiSelectableRewardSlot>>& SlotInstances() const { return _slotInstances; }
    size_t ChosenSlotCount() const { return _itemSlotInstances.size(); }
    engine::Label* SelectCountText() const { return _textSelectCount.Get(); }
    engine::Label* TitleText() const { return _textTitle.Get(); }

protected:
    void OnCreate() override;

private:
    void AddSelectableItemSlot(int32_t dataIndex, const Reward& reward);
    void AddItemSlot(const Reward& reward);
    void ClearItemSlotInstance();
    void ClearInstance();
    void SetCount(int32_t chosen);

    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::ToggleGroup> _toggleGroup;
    engine::Ref<engine::Transform> _selectedLayoutGroup;
    engine::Ref<engine::Image> _imageIcon;
    engine::Ref<engine::Image> _imageSlot;
    engine::Ref<engine::Label> _textTitle;
    engine::Ref<engine::Label> _textDescription;
    engine::Ref<engine::Label> _textSelectCount;
    bool _isInitialized = false;
    int32_t _selectedIndex = -1;
    int32_t _selectedBoxTableId = -1;
    std::vector<Reward> _rewardList;
    std::vector<engine::Ref<UiSelectableRewardSlot>> _slotInstances;
    std::vector<engine::Ref<UiItemSlot>> _itemSlotInstances;
};
