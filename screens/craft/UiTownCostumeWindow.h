// The tailor: its window, the costume mix tab of up to ten same-grade pairs, and the pair rows of its list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "data/values/Cost.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiBehaviour.h"
#include "player/inventory/InventorySortHandler.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class Label;
class ScrollRect;
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
class Transform;
} // namespace engine
class InventorySlotData;
class MixPairData;
class UiBaseMenuTab;
class UiDockPannel;
class UiInventoryCostumeWindow;
class UiItemStateSlot;
enum class RESULT_CODE : int32_t;
struct NetBagData;

/// One pair of the list: its number and the two costumes.
class UiItemPairMixSlot : public engine::UiBehaviour {
public:
    static constexpr std::string_view TEMPLATE_NAME = "UiItemPairMixSlot";
    void ResetMixSlot();
    void SetNumber(int index);
    /// The next free place shows `sprite` and the grade's frame.
    void SetPairSlot(const std::optional<engine::AtlasSprite>& sprite, int grade);
    void SetSlotClickAction(int index, std::function<void()> action);

    int CurrentIndex() const { return _currentIndex; }
    engine::Label* NumberLabel() const { return _labelNumber.Get(); }
    UiItemStateSlot* Place(size_t index) const;

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    std::vector<engine::Ref<UiItemStateSlot>> _uiItemSlotInstances;
    engine::Ref<engine::Label> _labelNumber;
    int _currentIndex = 0;
};

/// The costume mix: pairs picked from the docked costume grid or filled by auto-mix from the lowest grade, checked
/// and confirmed in the confirmation popup, sent as one request of twenty serial codes.
class UiTownCostumeMixWindow : public UiBaseWindow {
public:
    enum class MIX_STATE : int32_t { SELECTE = 0, MIX = 1 };
    static constexpr int MAX_MIX_PAIR = 10;
    static constexpr std::string_view TITLE = "재단소";
    static constexpr std::string_view MAX_GRADE = "최고 등급은 합성이 불가능합니다.";
    static constexpr std::string_view TOO_MANY = "합성 할 수 있는 최대치를 초과했습니다.";
    static constexpr std::string_view SAME_GRADE = "같은 등급만 선택이 가능합니다.";
    static constexpr std::string_view NO_ROOM = "더 이상 선택 할 수 없습니다.";
    static constexpr std::string_view NOTHING_TO_MIX = " 합성 할 수 있는 코스튬이 없습니다.";

    void Open() override;
    using UiBaseWindow::Open;
    void Quit() override;

    void OnSelectInventoryItem(InventorySlotData* data);
    void OnClickAutoMix();
    void OnClickMix();
    /// The action the confirmation popup runs.
    void Mix();
    /// The request's answer, after the facade applied a success and queued its reward popup.
    void OnReceiveMixCostume(RESULT_CODE code);
    void SetSelectState() { SetState(MIX_STATE::SELECTE); }
    void SetMixState() { SetState(MIX_STATE::MIX); }

    const std::vector<MixPairData*>& MixPairs() const { return _mixPairDatas; }
    const std::vector<engine::Ref<UiItemPairMixSlot>>& PairRows() const { return _mixPairSlotInstances; }
    /// The price of the pairs chosen so far, every pair with a grade.
    const std::vector<Cost>& CostList() const { return _costList; }
    bool IsProcessMix() const { return _isProcessMix; }
    MIX_STATE CurrentState() const { return _currentState; }
    InventorySortHandler& SortHandler() { return _sortHandler; }
    UiInventoryCostumeWindow* InventoryWindow() const { return _cachedInventory.Get(); }

protected:
    void OnCreate() override;

private:
    void InitializeInvetoryHandler();
    void ResetSlot();
    MixPairData* GetMixPairInstance();
    void AddMixSlot(InventorySlotData& data);
    void RemoveSelectInveotorySlot(InventorySlotData& data);
    void RemovePair(size_t index);
    void SelectLowGrade();
    void RebuildCosts();
    void RestartScroll();
    engine::Routine ScrollToStart();
    void SetState(MIX_STATE state);
    void ReturnPairs();

    std::vector<MixPairData*> _mixPairDatas;
    std::vector<engine::Ref<UiItemPairMixSlot>> _mixPairSlotInstances;
    std::vector<Cost> _costList;
    /// The price of the pairs sent, charged when the mix succeeds.
    std::vector<Cost> _sentCostList;
    MIX_STATE _currentState = MIX_STATE::SELECTE;
    bool _isProcessMix = false;
    InventorySortHandler _sortHandler;
    engine::Ref<UiInventoryCostumeWindow> _cachedInventory;
    engine::Ref<engine::ScrollRect> _scrollRectPairList;
    engine::Ref<engine::Transform> _mixSlotSpawnTransform;
    engine::Ref<UiDockPannel> _stickBridge;
    std::array<engine::Ref<engine::SceneObject>, 2> _stateInstances;
};

/// What the town's tailor opens: the enchant tab (nothing yet) and the costume mix, shown on opening.
class UiTownCostumeWindow : public UiBaseWindow {
public:
    enum class TAB_TYPE : int32_t { ENCHANT = 0, MIX = 1, MAX = 2 };

    void Open() override;
    using UiBaseWindow::Open;
    void Quit() override;
    void SetGroupWindowTab(TAB_TYPE tab);
    void OnClickTabMenu(int index) { SetGroupWindowTab(static_cast<TAB_TYPE>(index)); }

    TAB_TYPE CurrentTabType() const { return _currentTabType; }
    UiTownCostumeMixWindow* MixWindow() const { return _uiTownCostumeMixWindow.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiBaseMenuTab> _tabCostumeMenu;
    engine::Ref<UiTownCostumeMixWindow> _uiTownCostumeMixWindow;
    TAB_TYPE _currentTabType = TAB_TYPE::MAX;
    engine::Ref<UiBaseWindow> _currentWindow;
};
