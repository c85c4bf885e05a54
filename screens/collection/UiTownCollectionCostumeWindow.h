// The costume tab of the collection window: the costume collection groups of one grade, each a row of its costumes
// and, expanded, its set bonuses; the collected share of all costumes and of the grade's groups; the total bonus.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "data/tables/CollectionTables.h"
#include "data/enums/ItemGradeType.h"
#include "engine/base/Object.h"
#include "engine/pool/Fwd.h"
#include "engine/routine/Routine.h"
#include "screens/collection/CollectionData.h"
#include "ui/framework/UiBaseWindow.h"
#include "ui/widgets/BaseExpandCellView.h"
#include "ui/widgets/BaseExpandableCellController.h"

namespace engine {
class GridLayoutGroup;
class Label;
class ScrollRect;
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
class Toggle;
class Transform;
class VerticalLayoutGroup;
} // namespace engine
class UiBaseMenuTab;
class UiCollectionProgressSlot;
class UiCollectionSetSlot;
class UiItemSlot;
class UiStatSlot;

/// One costume collection group as a row; its flags and counts are those of the moment the list was built.
class UiCollectionCostumeData : public UiCollectionRowData {
public:
    /// Columns of the costume grid, set when the row is measured.
    int32_t GridCount = 0;

    /// One member per costume id, owned when the player has collected it; null leaves the data unchanged.
    UiCollectionCostumeData& SetGroupData(const std::vector<int32_t>* costumeIds);
    /// One bonus per row in order, active when OwnCount reaches its count; null leaves the data unchanged.
    UiCollectionCostumeData& SetSetData(const std::vector<const CollectionSetTable_CollectionSetData*>* sets);
    void ClearData() override;
};

/// The row view (template "UiCollectionCostumeSlot"): the group's title, a grid of its costumes and, expanded,
/// one bonus row per set bonus. Its slots are spawned when it becomes visible and given back when it does not.
class UiCollectionCostumeSlot : public BaseExpandCellView {
public:
    static constexpr std::string_view TEMPLATE_NAME = "UiCollectionCostumeSlot";
    static constexpr std::string_view COSTUME_SLOT_NAME = "UiItemSlot";
    /// What one bonus row counts in the expanded height.
    static constexpr float SET_SLOT_HEIGHT = 70;
    enum class STATE_TYPE : int32_t { NORMAL = 0, EXPAND = 1 };

    /// Keeps the expand callback, shows the expanded or normal look, and the group's title in its grade's colour.
    void SetData(UiBaseExpandCellData* data, std::function<void(int, int)> expandCallback);
    /// Sets the grid's columns and spawns the row's slots, once per use of the view.
    void StartSpawnSlot(UiCollectionCostumeData& data);
    void StopSpawnSlot();
    engine::Transform* SpawnCostumeSlot(const ::CollectionGroupData& member, engine::Transform& parent);
    engine::Transform* SpawnSetSlot(const ::CollectionSetData& bonus, engine::Transform& parent);
    void SetExtand(bool isExpand);
    void OnChangeToggle(bool isOn);
    void SetState(STATE_TYPE state);
    void SetNormalState() { SetState(STATE_TYPE::NORMAL); }
    void SetExpandState() { SetState(STATE_TYPE::EXPAND); }
    void AddCosmtumeSlot(engine::Transform* slot);
    void AddStatSlot(engine::Transform* slot);
    void ClearCostumeSlotInstance();
    void ClearSetSlotInstance();
    std::vector<UiItemSlot*> GetCostumeSlotInstances() const;
    std::vector<UiCollectionSetSlot*> GetSetSlotInstances() const;

    /// The collapsed height (and the expanded one in ExpandedSize) from the template's sizes, for `contentSize`
    /// across; 0 for other data.
    float GetCaculateCellSize(UiBaseCellData* data, float contentSize) override;
    void ResetView() override;

    UiCollectionCostumeData* CurrentData() const { return _currentData; }
    STATE_TYPE State() const { return _state; }
    std::string Title() const;
    engine::Toggle* ExpandToggle() const { return _toggle.Get(); }

    /// Reads "_stateInstances" (NORMAL, EXPAND), "_costumeSlotLayout", "_toggle", "_expandLayout",
    /// "_statSlotTransform", "_rootLayout" and "_labelCostumeName".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    static engine::Routine SpawnSlots(engine::Ref<UiCollectionCostumeSlot> self);

    std::vector<engine::Ref<engine::SceneObject>> _stateInstances;
    engine::Ref<engine::GridLayoutGroup> _costumeSlotLayout;
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::VerticalLayoutGroup> _expandLayout;
    engine::Ref<engine::VerticalLayoutGroup> _statSlotTransform;
    engine::Ref<engine::VerticalLayoutGroup> _rootLayout;
    engine::Ref<engine::Label> _labelCostumeName;
    std::vector<engine::Ref<UiItemSlot>> _itemSlotInstances;
    std::vector<engine::Ref<UiCollectionSetSlot>> _setSlotInstances;
    UiCollectionCostumeData* _currentData = nullptr;
    engine::RoutineHandle _cachedSpawnCoroutine;
    STATE_TYPE _state = STATE_TYPE::NORMAL;
};

/// The group list: one expandable row per group, one row expanded at a time.
class UiCollectionCostumeController : public BaseExpandableCellController {
public:
    /// Appends the row of a group, its members and bonuses read now.
    void AddData(const CollectionGroupTable_CollectionGroupData& groupData);
    int GetSetCompleteCount() const;
    int GetSetCount() const { return GetDataCount(); }
    /// Gives a bonus row back to the pool.
    void DespawnSlot(engine::Transform* slot);
    /// Every row back to the pool, and the list reloaded empty.
    void Clear();

    engine::RecyclingCellView* SetCellView(int dataIndex) override;
    float GetCellSize(int dataIndex) override;
    void OnCellViewVisibilityChanged(engine::RecyclingCellView& view) override;
    /// The row views on screen, in list order.
    std::vector<UiCollectionCostumeSlot*> Views() const;
    UiCollectionCostumeData* Row(int index) const;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    UiCollectionCostumeSlot* Template();

    CollectionList::MeasuredTemplate<UiCollectionCostumeSlot> _uiCollectionCostumeSlot;
    std::vector<const CollectionSetTable_CollectionSetData*> _collectionSetDatas;
};

/// The costume tab window: grade tabs (tab i shows grade i + 1; it opens on MYTHIC), the group list, the two
/// progress bars and the stat grid of every active costume set bonus.
class UiTownCollectionCostumeWindow : public UiBaseWindow {
public:
    static constexpr std::string_view STAT_SLOT_NAME = "UiStatSlot";
    static constexpr std::string_view PROGRESS_FORMAT = "{0}% ({1}/{2})";

    void Open() override;
    using UiBaseWindow::Open;
    void Quit() override;
    void OnDisplay(bool isActive) override;
    void OnClickTabIndex(int index);
    /// Rebuilds the list, the progress bars and the stats.
    void InitialzeData();
    void RefreshStats();
    void OnChangeOrientaion();

    ITEM_GRADE_TYPE CurrentGrade() const { return _currentSelectedGrade; }
    UiCollectionCostumeController* Controller() const { return _uiCollecetionContoller.Get(); }
    UiCollectionProgressSlot* CostumeProgress() const { return _uiCollectionProgressSlot.Get(); }
    UiCollectionProgressSlot* GroupProgress() const { return _uiCollectionCostumeProgressSlot.Get(); }
    UiBaseMenuTab* GradeTabs() const { return _uiBaseMenuTab.Get(); }
    /// The groups shown, in list order.
    const std::vector<const CollectionGroupTable_CollectionGroupData*>& Groups() const { return _collectionDatas; }
    /// The stat grid's slots, in the order shown.
    std::vector<UiStatSlot*> StatSlots() const;
    engine::GridLayoutGroup* StatGrid() const { return _statusGridLayout.Get(); }

protected:
    void OnCreate() override;

private:
    static engine::Routine LayoutStatGrid(engine::Ref<UiTownCollectionCostumeWindow> self);

    engine::Ref<engine::ScrollRect> _statusScollRect;
    engine::Ref<engine::GridLayoutGroup> _statusGridLayout;
    engine::Ref<UiCollectionCostumeController> _uiCollecetionContoller;
    engine::Ref<UiCollectionProgressSlot> _uiCollectionProgressSlot;
    engine::Ref<UiCollectionProgressSlot> _uiCollectionCostumeProgressSlot;
    engine::Ref<UiBaseMenuTab> _uiBaseMenuTab;
    std::vector<const CollectionGroupTable_CollectionGroupData*> _collectionDatas;
    std::vector<engine::Ref<UiStatSlot>> _statSlotInstances;
    ITEM_GRADE_TYPE _currentSelectedGrade = ITEM_GRADE_TYPE::MYTHIC;
    int _orientationEvent = -1;
};
