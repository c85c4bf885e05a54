// The grid list: rows from a template, slots back to the UI pool, re-layout when the row count across changes.
#include "ui/widgets/BaseGridCellController.h"

#include "core/platform/OrientationManager.h"
#include "core/pools/GameObjectPoolManager.h"
#include "engine/base/Log.h"
#include "engine/pool/SpawnPool.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateEnums.h"
#include "engine/templates/TemplateLinks.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/widgets/UiCellGridGroup.h"

// Turns the base list into a grid: the container's extent across the scroll axis decides how many
// slots share a row, and row views are made from a template. The base preparation comes first,
// because counting needs an initialized list. Later changes of orientation or rectangle recount,
// and a changed count leads to ResizeScroller, which reloads the rows. On clearing, slots return
// to their pool before the entries return to theirs.
void BaseGridCellController::Initialized() {
    BaseCellController::Initialized();
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list || !list->Initialized()) return;
    if (engine::RectTransform* container = list->Container())
        _layoutGruop = container->Owner().GetComponent<engine::HorizontalOrVerticalLayoutGroup>();
    if (engine::HorizontalOrVerticalLayoutGroup* group = _layoutGruop.Get()) group->SetChildAlignment(_layoutAnchor);
    _cellSize = GridCellSize.x + list->spacing;
    CalculateLayout(GridCellSize.x);
}

void BaseGridCellController::CalculateLayout(float cellSize) {
    BaseCellController::CalculateLayout(cellSize);
    // Set even when the base returned early without counting. New entries take this as their size,
    // so it should be in place before GetInstance is called.
    _defalutCellSize = GridCellSize.y;
}

engine::RecyclingCellView* BaseGridCellController::SetCellView(int) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list) return nullptr;
    auto* row = dynamic_cast<UiCellGridGroup*>(list->GetCellView(_uiMultipleCellGroup));
    if (!row) {
        engine::Log::Error("BaseGridCellController on " + Owner().Name() + ": the row template makes no UiCellGridGroup");
        return nullptr;
    }
    // Applied on every fetch, since a reused row can still carry an earlier layout.
    row->InitializeLayout(list->spacing, _isContrlWidth, _isExpandWidth);
    row->CellSize = GridCellSize.y;
    return row;
}

void BaseGridCellController::RefresehLayout() { CalculateLayout(GridCellSize.x); }

void BaseGridCellController::ClearGroupInstance(UiCellGridGroup* group) {
    if (!group) return;
    for (engine::Ref<engine::Transform>& slot : group->SlotInstnaces) {
        // Slots whose object is already gone are skipped.
        if (engine::Transform* t = slot.Get()) GameObjectPoolManager::Instance().DespawnUiPrefab(t);
    }
    // Emptying the list keeps a second call from despawning the same slots again.
    group->SlotInstnaces.clear();
}

void BaseGridCellController::ClearDataInstance() {
    if (engine::RecyclingScrollList* list = ScrollRectEx()) {
        // Every active row, the last one included: its slots would otherwise stay out of the pool until a
        // derived grid's recycle hook happened to return them.
        for (int i = list->StartCellViewIndex(); i <= list->EndCellViewIndex(); ++i)
            ClearGroupInstance(dynamic_cast<UiCellGridGroup*>(list->GetCellViewAtDataIndex(i)));
    }
    // Runs after the active rows have given up their slots, so none of those slots is left showing
    // an entry that has been cleared.
    BaseCellController::ClearDataInstance();
}

// Yields frame by frame while the toolkit rebuilds, so the container is measured after its size
// has settled.
engine::Routine BaseGridCellController::LateLayout() {
    while (engine::ui::IsRebuildingLayout()) co_await engine::NextFrame{};
    // Kept because CalculateLayout overwrites the count.
    const int before = _perCellCount;
    CalculateLayout(CellWidth());
    // Going from 4 to 6 per row turns 24 entries from 6 rows into 4, so the list must reload; an
    // equal count skips that work.
    if (before != _perCellCount) ResizeScroller();
}

void BaseGridCellController::OnEnable() {
    engine::Ref<BaseGridCellController> self(this);
    // The returned id is kept so that OnDisable can remove this same handler.
    _orientationEvent = OrientationManager::Instance().AddEvent([self] {
        if (BaseGridCellController* live = self.Get()) live->OnChangeOrientation();
    });
    StartRoutine(LateLayout());
}

void BaseGridCellController::OnChangeOrientation() {
    // Drops a late layout still waiting, so only the newest one runs. It stops every other routine
    // of this component too.
    StopAllRoutines();
    StartRoutine(LateLayout());
}

void BaseGridCellController::OnRectTransformDimensionsChange() {
    // An inactive grid skips the recount; OnEnable starts a late layout that catches up.
    if (!Owner().ActiveInHierarchy()) return;
    const int before = _perCellCount;
    CalculateLayout(GridCellSize.x);
    if (before != _perCellCount) ResizeScroller();
}

void BaseGridCellController::OnDisable() {
    StopAllRoutines();
    // The IsNull test avoids reaching for the manager once it is gone, and an id of 0 means
    // nothing is registered.
    if (_orientationEvent != 0 && !OrientationManager::IsNull()) OrientationManager::Instance().RemoveEvent(_orientationEvent);
    _orientationEvent = 0;
}

void BaseGridCellController::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    BaseCellController::ApplyTemplateSettings(p, ctx);
    GridCellSize = p.GetVector2("GridCellSize", GridCellSize);
    _layoutAnchor = engine::ReadTemplateEnum(p, "_layoutAnchor", _layoutAnchor, ctx);
    _isExpandWidth = p.GetBool("_isExpandWidth", _isExpandWidth);
    _isContrlWidth = p.GetBool("_isContrlWidth", _isContrlWidth);
    // An empty name keeps the current row template, and an unknown one is reported and also leaves
    // it as it was.
    if (const std::string row = p.GetString("_uiMultipleCellGroup"); !row.empty()) {
        if (auto tmpl = ctx.FindTemplate(row)) _uiMultipleCellGroup = engine::SpawnTemplate::FromTemplate(tmpl);
        else ctx.Error("BaseGridCellController: no template node \"" + row + "\" for _uiMultipleCellGroup");
    }
    engine::Ref<BaseGridCellController> self(this);
    engine::LinkTemplateNode<engine::SpawnPool>(ctx, p.GetString("_spawnPool"), "_spawnPool", [self](engine::SpawnPool* pool) {
        if (self) self->_spawnPool = pool;
    });
}
