// BaseGridCellController: a list whose cells are rows of up to cells-per-row slots.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/pool/Fwd.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Layout.h"
#include "ui/widgets/BaseCellController.h"

namespace engine {
class HorizontalOrVerticalLayoutGroup;
class SpawnPool;
} // namespace engine

class UiCellGridGroup;

/// Each cell of the list is a row made from the row template; row r shows entries r x n .. r x n + n - 1 for n cells
/// per row. Derived grids answer CellHeight for every row and fill a row's slots (spawned with the UI template pool
/// under the row and added to its SlotInstnaces) in their view or visibility hooks. The grid re-lays itself when
/// it is activated, when the orientation or device class changes and when its rectangle changes size, resizing only
/// when the number of cells per row changed.
class BaseGridCellController : public BaseCellController {
public:
    /// x = slot width, y = row height.
    engine::Vector2 GridCellSize{0, 0};

    float CellWidth() const { return GridCellSize.x; }
    float CellHeight() const { return GridCellSize.y; }

    /// The base preparation, the container's child alignment, and the first cells per row.
    void Initialized() override;
    /// The base count, then the row height becomes the default cell size.
    void CalculateLayout(float cellSize) override;
    /// Returns the slots of every active row, then the base clear.
    void ClearDataInstance() override;
    /// A row from the row template, laid out for the list's spacing and sized to the row height.
    engine::RecyclingCellView* SetCellView(int dataIndex) override;
    /// Re-fills the slots (the base does nothing).
    virtual void RefreshSlotList() {}

    /// CalculateLayout(GridCellSize.x).
    void RefresehLayout();
    /// Returns every slot of the row to the UI template pool and empties its list; nothing for no row.
    void ClearGroupInstance(UiCellGridGroup* group);
    /// Starts the late layout again.
    void OnChangeOrientation();

    /// Base settings and "GridCellSize", "_layoutAnchor", "_isExpandWidth", "_isContrlWidth", "_spawnPool" (a node
    /// name or path) and "_uiMultipleCellGroup" (a template node of this template).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) override;

    /// The row template.
    engine::SpawnTemplatePtr _uiMultipleCellGroup;
    engine::Ref<engine::SpawnPool> _spawnPool;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

    /// Waits for the toolkit's rebuild, recounts, and resizes when the count changed.
    engine::Routine LateLayout();

    engine::TextAnchor _layoutAnchor = engine::TextAnchor::UPPER_CENTER;
    bool _isExpandWidth = false;
    bool _isContrlWidth = false;
    /// GridCellSize.x plus the list's spacing.
    float _cellSize = 0;
    engine::Ref<engine::HorizontalOrVerticalLayoutGroup> _layoutGruop;

private:
    int _orientationEvent = 0;
};
