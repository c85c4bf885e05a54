// The monster card tab of the collection window: the multi-card or the single-card sets, each a row of its cards
// and its bonus; a held card is registered from here, a registered one opens its detail popup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/CollectionTables.h"
#include "engine/base/Object.h"
#include "engine/pool/Fwd.h"
#include "engine/ui/UiBehaviour.h"
#include "core/pools/IReuseUiPool.h"
#include "screens/collection/CollectionData.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/widgets/BaseCellController.h"
#include "ui/widgets/BaseExpandCellView.h"

namespace engine {
class Button;
class GridLayoutGroup;
class Image;
class Label;
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
class Transform;
class VerticalLayoutGroup;
} // namespace engine
class UiBaseMenuTab;
class UiCollectionSetSlot;

/// One card of a set (template "UiMonsterCardSlot"): not held, held and not registered, or registered with its
/// level; a tap does what its state offers.
class UiMonsterCardSlot : public engine::UiBehaviour, public IReuseUiPool {
public:
    static constexpr std::string_view TEMPLATE_NAME = "UiMonsterCardSlot";
    enum class SLOT_STATE : int32_t { NONE = 0, NORMAL = 1, ACQUIRED = 2 };

    /// The icon and every tap handler removed.
    void Clear();
    void SetCardImage(std::string_view sprite);
    /// "Lv. {0}".
    void SetLevel(int32_t level);
    void SetState(SLOT_STATE state);
    void SetNoneState() { SetState(SLOT_STATE::NONE); }
    void SetNormalState() { SetState(SLOT_STATE::NORMAL); }
    void SetAcquiredState() { SetState(SLOT_STATE::ACQUIRED); }
    engine::Button* GetButton() const { return _button.Get(); }

    SLOT_STATE State() const { return _state; }
    int32_t CardId() const { return _cardId; }
    void SetCardId(int32_t id) { _cardId = id; }
    std::string LevelText() const;
    std::string Icon() const;

    void ClearSlot() override { Clear(); }
    /// Reads "_imgaeIcon", "_button", "_lbLevel" and "_stateInstacens" (NONE, NORMAL, ACQUIRED).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Image> _imgaeIcon;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Label> _lbLevel;
    std::vector<engine::Ref<engine::SceneObject>> _stateInstacens;
    SLOT_STATE _state = SLOT_STATE::NONE;
    int32_t _cardId = 0;
};

/// One card set as a row; built when a list is chosen and not rebuilt by a reload.
class UiCollectionSetCardData : public UiCollectionRowData {
public:
    /// The set level: the highest level among its registered cards, 0 when none is registered.
    int32_t Grade = 0;

    /// One member per card, registered or not with its level; null leaves the data unchanged.
    UiCollectionSetCardData& SetGroupData(const std::vector<int32_t>* itemIds);
    /// The bonus of each set at the row's level (and the next level's), active when every card is registered.
    UiCollectionSetCardData& SetSetData(const std::vector<const MonsterCardSetTable_MonsterCardSetData*>* sets);
    void ClearData() override {
        UiCollectionRowData::ClearData();
        Grade = 0;
    }
};

/// The row view of a card set (templates "UiMonsterCardSingleSetView" and "UiMonsterCardMultipleSetView").
class UiMonsterCardSetView : public BaseExpandCellView {
public:
    enum class STATE_TYPE : int32_t { NONE = 0, ENOUGH = 1, COMPLETE = 2 };

    /// Keeps the data and redraws the state and the set name.
    void SetData(UiCollectionSetCardData* data);
    void RefreshCellView() override;
    void SetState(STATE_TYPE state);
    void SetCompleteState() { SetState(STATE_TYPE::COMPLETE); }
    void SetEnoughtState() { SetState(STATE_TYPE::ENOUGH); }
    void SetNoneState() { SetState(STATE_TYPE::NONE); }
    /// Moves a spawned slot under the bonus layout or the card grid and keeps it.
    void AddStatSlot(engine::Transform* slot);
    void AddCardSlot(engine::Transform* slot);
    void ClearCardSlotInstance() { _cardSlotInstances.clear(); }
    void ClearSetSlotInstance() { _statSlotInstances.clear(); }
    std::vector<engine::Transform*> GetCardSlotInstances() const;
    std::vector<engine::Transform*> GetSetSlotInstances() const;

    /// The template's size plus the card grid's rows and the set name; stored in the data.
    float GetCaculateCellSize(UiBaseCellData* data, float contentSize) override;
    void ResetView() override;

    UiCollectionSetCardData* CachedData() const { return _cachedData; }
    STATE_TYPE State() const { return _state; }
    std::string SetName() const;
    std::vector<UiMonsterCardSlot*> CardSlots() const;
    std::vector<UiCollectionSetSlot*> SetSlots() const;

    /// Reads "_lbSetName", "_stateInstances" (NONE, ENOUGH, COMPLETE), "_gridCardLayout" and "_statLayoutGroup".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    engine::Ref<engine::Label> _lbSetName;
    std::vector<engine::Ref<engine::SceneObject>> _stateInstances;
    engine::Ref<engine::GridLayoutGroup> _gridCardLayout;
    engine::Ref<engine::VerticalLayoutGroup> _statLayoutGroup;
    std::vector<engine::Ref<engine::Transform>> _cardSlotInstances;
    std::vector<engine::Ref<engine::Transform>> _statSlotInstances;
    UiCollectionSetCardData* _cachedData = nullptr;
    STATE_TYPE _state = STATE_TYPE::NONE;
};

/// The list of card sets: the single-card sets or the others, one row each.
class UiCollectionCardSetController : public BaseCellController {
public:
    static constexpr std::string_view SINGLE_VIEW_NAME = "UiMonsterCardSingleSetView";
    static constexpr std::string_view MULTIPLE_VIEW_NAME = "UiMonsterCardMultipleSetView";
    static constexpr std::string_view REGISTER_TEXT = "몬스터카드를 등록하시겠습니까?";

    void AddSetData(const MonsterCardSetTable_MonsterCardSetData& row) { _multipleSetDatas.push_back(&row); }
    void AddCardData(const MonsterCardSetTable_MonsterCardSetData& row) { _singleSetDatas.push_back(&row); }
    /// Builds the rows of one list from the store now and shows it from the top.
    void SetState(MONSTER_CARD_SET_TYPE type);
    void SetSingleSetState() { SetState(MONSTER_CARD_SET_TYPE::SINGLE); }
    void SetMultipleSetState() { SetState(MONSTER_CARD_SET_TYPE::MULTIPLE); }
    /// Reloads keeping the position: the card slots are spawned again, the rows keep their data.
    void Refresh();
    engine::Transform* SpawnSetSlot(const ::CollectionSetData& bonus);
    engine::Transform* SpawnCardSlot(const ::CollectionGroupData& card);
    void DespawnSlot(engine::Transform* slot);
    /// A registered card: its detail popup, refreshing the list when it closes.
    void OnClickMonsterCard(int32_t itemId);
    /// A held card: asks, then registers it (record, store, the whole stack out of the bag) and refreshes.
    void OnClickAcquireMonsterCard(int32_t itemId);
    /// Every row back to the pool, and the list reloaded empty.
    void Clear();

    engine::RecyclingCellView* SetCellView(int dataIndex) override;
    float GetCellSize(int dataIndex) override;
    void OnCellViewVisibilityChanged(engine::RecyclingCellView& view) override;

    MONSTER_CARD_SET_TYPE CurrentType() const { return _currentType; }
    size_t SingleSetCount() const { return _singleSetDatas.size(); }
    size_t MultipleSetCount() const { return _multipleSetDatas.size(); }
    const std::vector<engine::Ref<UiMonsterCardSlot>>& CardSlotInstances() const { return _monsterCardSlotInstances; }
    UiCollectionSetCardData* Row(int index) const;
    /// The row views on screen, in list order.
    std::vector<UiMonsterCardSetView*> Views() const;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    using ViewTemplate = CollectionList::MeasuredTemplate<UiMonsterCardSetView>;
    /// The template of a list kind (MULTIPLE for every kind but SINGLE), made on first use.
    ViewTemplate* Template(MONSTER_CARD_SET_TYPE type);

    ViewTemplate _uiMonsterCardSingleView;
    ViewTemplate _uiMonsterCardMultipleView;
    std::vector<const MonsterCardSetTable_MonsterCardSetData*> _singleSetDatas;
    std::vector<const MonsterCardSetTable_MonsterCardSetData*> _multipleSetDatas;
    std::vector<engine::Ref<UiMonsterCardSlot>> _monsterCardSlotInstances;
    MONSTER_CARD_SET_TYPE _currentType = MONSTER_CARD_SET_TYPE::MAX;
};

/// The monster card tab window: opens on the multi-card sets; the set and card buttons switch the list, and a
/// button opens the registered card list.
class UiTownCollectionMonsterCardWindow : public UiBaseWindow {
public:
    enum class STATE_TYPE : int32_t { CARD = 0, SET = 1, MAX = 2 };

    void Open() override;
    using UiBaseWindow::Open;
    void Quit() override;
    void SetCardState();
    void SetSetState();
    void SetState(STATE_TYPE type);
    /// Only moves the tab highlight.
    void OnClickBaseTab(int index);
    /// Opens the registered card list; when it closes the visible rows redraw.
    void OnClickChnageState();
    void RefreshList();
    /// Hands every set row to the list, once.
    void InitilaizeData();

    STATE_TYPE CurrentState() const { return _currentState; }
    UiCollectionCardSetController* Controller() const { return _cardSetController.Get(); }
    UiBaseMenuTab* MenuTab() const { return _baseMenuTab.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<UiCollectionCardSetController> _cardSetController;
    engine::Ref<UiBaseMenuTab> _baseMenuTab;
    bool isInitilaized = false;
    STATE_TYPE _currentState = STATE_TYPE::MAX;
};
