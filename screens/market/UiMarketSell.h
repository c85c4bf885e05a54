// The market's sell tab (the player's listings and the docked tradeable inventory), the sell popup that shows an
// entry's details, and the registration popup that takes a count and a unit price.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "records/NetBagData.h"
#include "records/NetMailMarketData.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class Button;
class Image;
class InputField;
class Label;
class LayoutGroup;
class SceneObject;
class Slider;
class Transform;
} // namespace engine
class InventorySlotData;
class InventorySortHandler;
class NetGetMyMarketGoodsList;
class NetRegisterGoodsToMarket;
class NetUnregisterGoodsFromMarket;
class UiDockPannel;
class UiInventoryUniteWindow;
class UiMarketGoodSlot;

/// The sell tab (tab 1 of the town market window): "_layoutGroup" for the listing lines, "_lableCount",
/// "_dockPannel" where the all-goods inventory docks.
class UiMarketSellWindow : public UiBaseWindow {
public:
    static constexpr std::string_view SLOT_NAME = "UiMarketGoodSlot";
    static constexpr std::string_view COUNT_FORMAT = "판매중 목록 ( {0} / 5 )";
    static constexpr std::string_view RECALL_QUESTION_TEXT = "물품을 회수하시겠습니까?";
    static constexpr std::string_view NOT_TRADEABLE_TEXT = "거래가 불가능한 물품입니다.";
    static constexpr std::string_view WORN_EQUIPMENT_TEXT = "장착 중인 장비는 판매할 수 없습니다.";
    static constexpr std::string_view WORN_COSTUME_TEXT = "장착 중인 코스튬은 판매할 수 없습니다.";
    /// Level + Grade + New + Equip + Filtered.
    static constexpr int32_t SORT_FLAGS = 188;

    UiMarketSellWindow();
    ~UiMarketSellWindow() override;

    void Open() override;
    void Quit() override;
    void InitializeHandler();
    /// Refreshes the docked inventory and asks for the player's listings again.
    void RequestMarketPage();
    /// The town market window's refresh after a registration: RequestMarketPage.
    void RefreshWindow() override { RequestMarketPage(); }
    void OnReceiveMyGetMakretList(NetGetMyMarketGoodsList& reply);
    void SpawnMarketSell(const NetMarketData& listing);
    void SendUnregisterMarket(int64_t serialCode);
    void OnUnregisterFormMarket(NetUnregisterGoodsFromMarket& reply);
    /// The docked inventory's click delegate.
    void OnSelectInventory(InventorySlotData* slot);
    void Despawn(int64_t serialCode);
    void DespawnAll();

    const std::map<int64_t, engine::Ref<UiMarketGoodSlot>>& Slots() const { return _slotInstances; }
    engine::Label* CountLabel() const { return _lableCount.Get(); }
    UiInventoryUniteWindow* Inventory() const { return _inventoryWindow.Get(); }
    InventorySortHandler& SortHandler() { return *_sortHandler; }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::LayoutGroup> _layoutGroup;
    engine::Ref<UiDockPannel> _dockPannel;
    engine::Ref<engine::Label> _lableCount;
    std::map<int64_t, engine::Ref<UiMarketGoodSlot>> _slotInstances;
    engine::Ref<UiInventoryUniteWindow> _inventoryWindow;
    std::unique_ptr<InventorySortHandler> _sortHandler;
};

/// An entry's details before it is sold (MainUiController::UiMarketSellPopupWindow): name, job, type, grade,
/// level, mastery, stat lines; "_sellButton" goes on to the registration.
class UiMarketSellPopupWindow : public UiPopupWindow<UiMarketSellPopupWindow> {
public:
    static constexpr std::string_view TEXT_ABILITY_INSTANCE = "text_ability";
    static constexpr std::string_view TEXT_ENCHANT_INSTANCE = "UiEnchantOptionText";
    static constexpr std::string_view TEXT_FORMAT_LEVEL = "LV.{0}";
    static constexpr std::string_view NO_MASTERY_LOG = "mastery is not exist : ";

    void SetBagData(const NetBagData& entry, bool isEquiped);
    void RefreshEquipmentInfo();
    void RefreshEquipmentMasteryLevel();
    void RefreshCostumeInfo();
    void RefreshItemInfo();
    engine::Button* GetSellButton() const { return _sellButton.Get(); }
    void OnClickSell() { Quit(); }
    void Quit() override;

    const std::optional<NetBagData>& CurrentBagData() const { return _currentBagData; }
    engine::Label* NameLabel() const { return _textName.Get(); }
    engine::Label* JobLabel() const { return _textJob.Get(); }
    engine::Label* TypeLabel() const { return _textType.Get(); }
    engine::Label* GradeLabel() const { return _textGrade.Get(); }
    engine::Label* LevelLabel() const { return _textLevel.Get(); }
    engine::Label* MasteryLine(int i) const { return i == 0 ? _textMastery_1.Get() : _textMastery_2.Get(); }
    const std::vector<engine::Ref<engine::Label>>& StatLines() const { return _textAbilities; }
    bool IsEquipable() const { return _isEquipable; }

protected:
    void OnCreate() override;

private:
    void DespawnLines();

    engine::Ref<engine::Label> _textName, _textJob, _textType, _textGrade, _textLevel, _textMasteryLevel;
    engine::Ref<engine::Label> _textMastery_1, _textMastery_2;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Image> _imageGrade, _imageIcon;
    engine::Ref<engine::Transform> _detailLayout, _statLayout, _enchantLayout;
    engine::Ref<engine::Button> _sellButton;
    std::optional<NetBagData> _currentBagData;
    int32_t _masteryLevel = 1;
    std::vector<engine::Ref<engine::Label>> _textAbilities;
    std::vector<engine::Ref<engine::SceneObject>> _enchantOptionTexts;
    bool _isEquipable = false;
};

/// The registration (MainUiController::UiMarketRegisterPopupWindow): "_itemIamge", "_lbItemName", "_lbCount",
/// the price field "_inputPerPrice" with its hint "_inputPlaceHolder", "buttonPlus", "buttonMinus",
/// "buttonRegister" and "buttonClose".
class UiMarketRegisterPopupWindow : public UiBaseWindow {
public:
    static constexpr std::string_view NO_PRICE_TEXT = "가격을 입력해주세요.";
    static constexpr std::string_view QUESTION_FORMAT = " {0} 를 개당 {1} 에 {2} 개를 판매 하시겠습니까?";
    static constexpr std::string_view REGISTERED_TEXT = "경매장에 등록했습니다.";

    void SetBagInfo(const NetBagData& entry);
    void Open() override;
    void Quit() override;
    void SetCount(int count);
    void OnClickPlus() { SetCount(_currentCount + 1); }
    void OnClickMinus() { SetCount(_currentCount - 1); }
    void OnSelectInputText();
    void OnDeSelectInputText();
    /// Checks the price as it stands, whatever focus the field has, then asks to confirm.
    void OnClickRegisterButton();
    void OnReceiveRegisterGoodsToMarket(NetRegisterGoodsToMarket& reply);

    int CurrentCount() const { return _currentCount; }
    engine::InputField* PriceField() const { return _inputPerPrice.Get(); }
    engine::Label* CountLabel() const { return _lbCount.Get(); }
    engine::Label* NameLabel() const { return _lbItemName.Get(); }
    const std::optional<NetBagData>& CachedBagData() const { return _cachedBagData; }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Image> _itemIamge;
    engine::Ref<engine::Label> _lbItemName, _lbCount;
    engine::Ref<engine::InputField> _inputPerPrice;
    engine::Ref<engine::SceneObject> _inputPlaceHolder;
    int _currentCount = 1;
    std::optional<NetBagData> _cachedBagData;
};
