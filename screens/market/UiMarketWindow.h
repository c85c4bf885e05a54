// UiMarketWindow and its row list: the market's browse tab: main categories, the sub-category strip, the rows of a
// category with their lowest price and count, and the level lines of an expanded equipment row.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pools/IReuseUiPool.h"
#include "data/enums/MarketCategory.h"
#include "engine/base/Object.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/ui/UiBehaviour.h"
#include "records/NetMailMarketData.h"
#include "ui/framework/BaseDynamicMenuSlot.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/widgets/BaseExpandCellView.h"
#include "ui/widgets/BaseExpandableCellController.h"
#include "ui/widgets/UiBaseExpandCellData.h"

namespace engine {
class Button;
class Image;
class Label;
class LayoutGroup;
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
class Toggle;
} // namespace engine
class NetGetMarketCategoryInfoList;
class UiBaseDynamicMenuTab;
class UiBaseMenuTab;

/// A sub-category button of the strip; its value is a MARKET_CATEGORY.
class UiMarketSubCategorySlot : public BaseDynamicMenuSlot, public IReuseUiPool {
public:
    MARKET_CATEGORY CachedMarketCategory = MARKET_CATEGORY::MAX;

    void SetData(std::string_view text, int functionValue) override;
    void SetData(std::string_view text, MARKET_CATEGORY category) { SetData(text, static_cast<int>(category)); }
    /// Back in the pool: no label, category MAX.
    void ClearSlot() override;
    engine::Label* Label() const { return _label.Get(); }

    /// Reads the base settings and "label".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

private:
    engine::Ref<engine::Label> _label;
};

/// The label of a main category button that names a chosen sub-category; the window only empties it.
class UiMarketSlot : public engine::UiBehaviour {
public:
    /// The detail object shows exactly while the text is not empty.
    void SetSubCategory(std::string_view text);
    /// Reads "_labelSubCategory" and "_detailInstance".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _labelSubCategory;
    engine::Ref<engine::SceneObject> _detailInstance;
};

/// One enhancement level of an expanded equipment row.
class UiMarketLevelGoodsSlot : public engine::UiBehaviour, public IReuseUiPool {
public:
    static constexpr std::string_view TEXT_FORMAT = " {0}";
    static constexpr std::string_view HASLEVEL_TEXT_FORMAT = " +{0} {1}";

    void SetImageIcon(const std::string& sprite);
    void SetImageGrade(int grade);
    void SetGoodsText(std::string_view name, int level);
    void SetListCount(int count);
    engine::Button* GetButton() const { return _button.Get(); }
    engine::Label* NameLabel() const { return _labelName.Get(); }
    engine::Label* CountLabel() const { return _labelCount.Get(); }
    void ClearSlot() override;

    /// Reads "imageIcon", "imageGrade", "labelName", "labelCount" and "button".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Image> _imageIcon, _imageGrade;
    engine::Ref<engine::Label> _labelName, _labelCount;
    engine::Ref<engine::Button> _button;
};

/// One row: one goods id of the requested category, with an entry per enhancement level.
class UiMarketInfoCellData : public UiBaseExpandCellData {
public:
    int32_t AttrId = 0;
    int32_t Level = 0;
    int64_t LowPrice = 0;
    int32_t Count = 0;
    MARKET_CATEGORY Category = MARKET_CATEGORY::MAX;
    std::vector<NetMarketCategoryInfo> InfoList;

    void ClearData() override;
};

/// A row view: icon, name, lowest price, the two count labels, the expand toggle or the detail button, and the
/// level lines while expanded.
class UiMarketInfoCellView : public BaseExpandCellView {
public:
    enum class State : int { Normal = 0, Selceted = 1 };
    static constexpr std::string_view COUNT_FORMAT = "목록 보기 ( {0} )";
    static constexpr float COLLAPSED_SIZE = 200;
    static constexpr float LEVEL_LINE_SIZE = 150;
    using TweenCallback = std::function<void(int, int)>;

    void SetData(UiMarketInfoCellData* data, TweenCallback tween, int sortOrder);
    void SetExtand(bool expand);
    void Expand();
    void ClearSlot();
    void AddLevelsGoodSlot(int tableId, int level, int count, MARKET_CATEGORY category);
    void OnChangeToggle(bool isOn) { SetExtand(isOn); }
    void OnChangeSort(int option);
    void SetState(int state);
    /// 200 collapsed; 200 + 150 per entry expanded.
    float GetCaculateCellSize(UiBaseCellData* data, float contentSize) override;
    void ResetView() override;

    UiMarketInfoCellData* Data() const { return _data; }
    engine::Label* NameLabel() const { return _labelName.Get(); }
    engine::Label* PriceLabel() const { return _labelPrice.Get(); }
    engine::Label* CountLabel() const { return _lableCount.Get(); }
    engine::Label* DetailLabel() const { return _lableDetail.Get(); }
    engine::Toggle* ExpandToggle() const { return _expandToggle.Get(); }
    engine::Button* DetailButton() const { return _detailButton.Get(); }
    const std::vector<engine::Ref<UiMarketLevelGoodsSlot>>& LevelSlots() const { return _slotInstances; }
    State CurrentState() const { return _state; }

    /// Reads "CellSize", "_imageIcon", "_labelName", "_labelPrice", "_lableCount", "_lableDetail", "_expandToggle",
    /// "_detailButton", "_verticalLayout" and "_stateInstances".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    static constexpr std::string_view _instanceName = "UiMarketLevelGoodsSlot";
    engine::Ref<engine::Image> _imageIcon;
    engine::Ref<engine::Label> _labelName, _labelPrice, _lableCount, _lableDetail;
    engine::Ref<engine::Toggle> _expandToggle;
    engine::Ref<engine::Button> _detailButton;
    engine::Ref<engine::LayoutGroup> _verticalLayout;
    std::vector<engine::Ref<engine::SceneObject>> _stateInstances;
    std::vector<engine::Ref<UiMarketLevelGoodsSlot>> _slotInstances;
    UiMarketInfoCellData* _data = nullptr;
    TweenCallback _tween;
    int _sortOption = 0;
    State _state = State::Normal;
};

/// The row list of the browse tab.
class UIMarketCellController : public BaseExpandableCellController {
public:
    enum class SortOrder : int { Lower = 0, Higher = 1, MAX = 2 };

    float DragAmout = 0.2f;
    /// Reaches the row bound last.
    std::function<void(int)> SortChangeAction;

    /// One row from a group of entries of one goods id.
    void AddData(const std::vector<NetMarketCategoryInfo>& group, int category);
    void SetLowerOreder() { _currentSortOrder = SortOrder::Lower; }
    void SetHigherOreder() { _currentSortOrder = SortOrder::Higher; }
    SortOrder CurrentSortOrder() const { return _currentSortOrder; }
    float GetCellSize(int dataIndex) override;
    engine::RecyclingCellView* SetCellView(int dataIndex) override;
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

private:
    engine::SpawnTemplatePtr _uiMarketInfoCellView;
    SortOrder _currentSortOrder = SortOrder::Lower;
};

/// The browse tab (tab 0 of the town market window): "_uiMarketMainCategoryTab" (five buttons),
/// "_uiMarketSubCategoryTab", "_uiMarketCellController", the state objects "stateNoneSelect", "stateLoading",
/// "stateEmpty", "stateShowList", and the two order buttons "buttonOrderLower" and "buttonOrderHigher".
class UiMarketWindow : public UiBaseWindow {
public:
    enum class MARKET_SELECT_STATE : int { NoneSelect = 0, Loading = 1, Empty = 2, ShowList = 3 };
    enum class MARKET_STATE : int { None = 0, CategoryList = 1, SaleList = 2 };
    enum class MARKET_SORT_ORDER : int { Lower = 0, Higher = 1, MAX = 2 };
    enum class MARKET_SLOT : int { WEAPON = 0, ARMOR = 1, ACCESSORY = 2, COSTUME = 3, ITEM = 4, MAX = 5 };
    static constexpr std::string_view SUB_CATEGORY_SLOT = "UiMarketSubCategorySlot";
    static constexpr std::string_view ORDER_LOWER_TEXT = "낮은가격순";
    static constexpr std::string_view ORDER_HIGHER_TEXT = "높은가격순";

    void Open() override;
    void Quit() override;
    void OnClickEquipTypeButton(int index);
    void OnClickEquipCategoryButton(int category);
    void OnChangeDropDownList(int index);
    void OnGetMarketCategoryListInfo(NetGetMarketCategoryInfoList& reply);
    void SetState(int state);
    void ResetCategorySlot();
    void ClearSubCategory();
    static int EquipCategoryToMarketSlot(int type) { return type >= 1 && type <= 3 ? type - 1 : 5; }
    void SetNoneState() { SetMarketState(MARKET_STATE::None); }
    void SetMarketState(MARKET_STATE state) { if (_cachedMarketState != state) _cachedMarketState = state; }
    void SetCategoryListState() { SetMarketState(MARKET_STATE::CategoryList); }
    void SetSaleListState() { SetMarketState(MARKET_STATE::SaleList); }

    MARKET_SELECT_STATE SelectState() const { return _selectState; }
    UIMarketCellController* Controller() const { return _uiMarketCellController.Get(); }
    UiBaseDynamicMenuTab* SubCategoryTab() const { return _uiMarketSubCategoryTab.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UIMarketCellController> _uiMarketCellController;
    engine::Ref<UiBaseMenuTab> _uiMarketMainCategoryTab;
    engine::Ref<UiBaseDynamicMenuTab> _uiMarketSubCategoryTab;
    std::vector<engine::Ref<UiMarketSlot>> _uiMarketSlotInstances;
    std::vector<engine::Ref<engine::SceneObject>> _stateInstances;
    MARKET_SELECT_STATE _selectState = MARKET_SELECT_STATE::NoneSelect;
    MARKET_STATE _cachedMarketState = MARKET_STATE::None;
    bool _listInitialized = false;
};
