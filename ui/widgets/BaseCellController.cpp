// The list controller: rows, sizes, entries in and out of the pool, and positions kept across reloads.
#include "ui/widgets/BaseCellController.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/BaseCellView.h"

// Answers a recycling scroll list's questions about row count, row size and row view from a vector
// of pooled entries. Initialized has to run before the list can ask, since it installs this
// controller as the delegate; entries are then appended, and a reload makes the list query them.
// The list is reached through the reference cached here. The stored absolute position links the
// methods: clear, reload and resize write it, and ResizeScroller computes its target from the
// value written before.
engine::RecyclingScrollList* BaseCellController::ScrollRectEx() {
    if (!_scrollRectEx) _scrollRectEx = GetComponent<engine::RecyclingScrollList>();
    return _scrollRectEx.Get();
}

bool BaseCellController::IsScrollEnd() {
    engine::RecyclingScrollList* list = ScrollRectEx();
    return list && list->NormalizedScrollPosition() >= 0.85f;
}

int BaseCellController::GetNumberOfCells(engine::RecyclingScrollList&) {
    const int count = GetDataCount();
    // Zero or less counts as one entry per row, which also keeps the division below from dividing
    // by zero.
    if (_perCellCount <= 0) return count;
    // A remainder adds one partly filled row: 10 entries at 4 per row give 2 + 1 = 3 rows, while 8
    // give 2.
    return count / _perCellCount + (count % _perCellCount != 0 ? 1 : 0);
}

// The list's queries forward to virtual methods, so a derived controller changes sizes or views
// there and leaves the delegate interface alone.
float BaseCellController::GetCellViewSize(engine::RecyclingScrollList&, int dataIndex) { return GetCellSize(dataIndex); }

engine::RecyclingCellView* BaseCellController::GetCellView(engine::RecyclingScrollList&, int dataIndex, int) {
    return SetCellView(dataIndex);
}

void BaseCellController::Initialized() {
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list) {
        engine::Log::Error("BaseCellController on " + Owner().Name() + " has no recycling scroll list");
        return;
    }
    list->Initialize();
    list->SetDelegate(this);
    // The virtual operations are the handlers, so a derived controller's replacement is the one called.
    engine::Ref<BaseCellController> self(this);
    // Each signal is emptied before the handler is added, so a second call does not run the
    // handlers twice. It also drops listeners that other code had added to these four signals.
    list->CellViewWillRecycle().RemoveAllListeners();
    list->CellViewWillRecycle().AddListener([self](engine::RecyclingCellView& view) {
        if (self) self->OnCellViewWillRecycle(view);
    });
    list->CellViewVisibilityChanged().RemoveAllListeners();
    list->CellViewVisibilityChanged().AddListener([self](engine::RecyclingCellView& view) {
        if (self) self->OnCellViewVisibilityChanged(view);
    });
    list->CellViewInstantiated().RemoveAllListeners();
    list->CellViewInstantiated().AddListener([self](engine::RecyclingScrollList& l, engine::RecyclingCellView& view) {
        if (self) self->OnCellViewInstantiated(l, view);
    });
    list->ScrollerScrolled().RemoveAllListeners();
    list->ScrollerScrolled().AddListener([self](engine::RecyclingScrollList& l, engine::Vector2 value, float position) {
        if (self) self->OnScrollerScrolled(l, value, position);
    });
}

void BaseCellController::CalculateLayout(float cellSize) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    // Until the list is initialized, the earlier count per row stays in force.
    if (!list || !list->Initialized()) return;
    engine::RectTransform* container = list->Container();
    const engine::Vector2 size = container ? container->RectSize() : engine::Vector2{};
    float across = 0;
    if (list->Direction() == engine::RecyclingScrollList::ScrollDirection::VERTICAL)
        across = size.x - static_cast<float>(list->paddingLeft) - static_cast<float>(list->paddingRight);
    else
        across = size.y - static_cast<float>(list->paddingTop) - static_cast<float>(list->paddingBottom);
    // Each cell is counted with one spacing, the last included. With a width of 500, paddings of
    // 10 and 10, spacing 10 and a cell of 100, 480 / 110 = 4.36 gives 4 per row.
    const float count = std::floor(across / (list->spacing + cellSize));
    // A non-finite count (a cell of no size) is no count at all.
    _perCellCount = std::isfinite(count) && count >= 1 ? static_cast<int>(count) : 1;
}

void BaseCellController::ClearDataInstance() {
    // Read before the entries go, so a later ResizeScroller can start from where the list stood.
    if (engine::RecyclingScrollList* list = ScrollRectEx()) _oldPosition = list->ScrollPosition();
    for (UiBaseCellData*& entry : _dataList) {
        // Null placeholders did not come from the pool, so there is nothing to return.
        if (!entry) continue;
        entry->ClearData();
        InstancePoolManager::Instance().RemoveInstance(entry);
        entry = nullptr;
    }
    _dataList.clear();
}

engine::RecyclingCellView* BaseCellController::SetCellView(int) { return nullptr; }

float BaseCellController::GetCellSize(int dataIndex) {
    const UiBaseCellData* entry = FindData(dataIndex);
    return entry ? entry->CellSize : _defalutCellSize;
}

void BaseCellController::OnScrollerScrolled(engine::RecyclingScrollList&, engine::Vector2, float) {}
void BaseCellController::OnCellViewVisibilityChanged(engine::RecyclingCellView&) {}
void BaseCellController::OnCellViewInstantiated(engine::RecyclingScrollList&, engine::RecyclingCellView&) {}

void BaseCellController::OnCellViewWillRecycle(engine::RecyclingCellView& view) {
    // Views of another type fail the cast and are recycled untouched.
    if (auto* cell = dynamic_cast<BaseCellView*>(&view)) cell->ResetView();
}

UiBaseCellData* BaseCellController::FindData(int index) const {
    if (index < 0 || index >= GetDataCount()) return nullptr;
    return _dataList[static_cast<size_t>(index)];
}

void BaseCellController::Remove(UiBaseCellData* cellData) {
    auto it = std::find(_dataList.begin(), _dataList.end(), cellData);
    // Null is refused explicitly, because the search would otherwise match the first placeholder
    // and remove it.
    if (!cellData || it == _dataList.end()) {
        engine::Log::Error("Cell Remove failed");
        return;
    }
    RemoveAt(static_cast<int>(it - _dataList.begin()));
}

void BaseCellController::RemoveAt(int dataIndex) {
    UiBaseCellData* entry = FindData(dataIndex);
    // FindData answers null both for a bad index and for a placeholder. The separate range check
    // lets a placeholder still be erased below.
    if (dataIndex < 0 || dataIndex >= GetDataCount()) return;
    engine::RecyclingScrollList* list = ScrollRectEx();
    // The size must be read here, before the entry is cleared and given back. At position 500,
    // removing an entry of 120 moves the list to 380.
    if (list && entry) list->SetScrollPosition(list->ScrollPosition() - entry->CellSize);
    if (entry) {
        // Cleared first: once back in the pool the entry may be handed out again at any time.
        entry->ClearData();
        InstancePoolManager::Instance().RemoveInstance(entry);
    }
    _dataList.erase(_dataList.begin() + dataIndex);
    // Runs after the erase, when every later entry has moved down by one index, so the views
    // refresh against the new order.
    if (list) list->RefreshActiveCellViews();
}

void BaseCellController::ResetScorllPositon() {
    _oldPosition = 0;
    if (engine::RecyclingScrollList* list = ScrollRectEx()) list->SetScrollPosition(0);
}

void BaseCellController::ReloadData(bool keepScroll) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list) return;
    // Taken before the reload as a fraction: at 0.5, a list that doubles in length is still shown
    // from its middle, not at its old distance.
    const float factor = keepScroll ? list->NormalizedScrollPosition() : 0;
    list->ReloadData(factor);
    // The absolute position the reload left the list at, the unit every other store of it uses.
    _oldPosition = list->ScrollPosition();
}

void BaseCellController::ResizeScroller() {
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list) return;
    // The position stored earlier, not the current one; it is saved here because the field is
    // overwritten two lines down.
    const float p0 = _oldPosition;
    const float s0 = list->ScrollSize();
    _oldPosition = list->ScrollPosition();
    list->SetScrollPosition(0);
    engine::RectTransform* rect = list->GetRectTransform();
    const engine::Vector2 oldSize = rect ? rect->SizeDelta() : engine::Vector2{};
    // The height is zero only during the reload; the old size is put back before the final
    // position is set.
    if (rect) rect->SetSizeDelta({oldSize.x, 0});
    _calculateLayout = true;
    list->ReloadData(0);
    float total = static_cast<float>(list->paddingTop + list->paddingBottom);
    // Stops before the last entry, whose size is handled separately, and does not run at all for
    // an empty list. Placeholders add neither size nor spacing.
    for (int i = 0; i + 1 < GetDataCount(); ++i) {
        if (const UiBaseCellData* entry = _dataList[static_cast<size_t>(i)]) total += entry->CellSize + list->spacing;
    }
    if (rect) rect->SetSizeDelta(oldSize);
    const UiBaseCellData* last = _dataList.empty() ? nullptr : _dataList.back();
    const float lastSize = last ? last->CellSize : _defalutCellSize;
    // For example, a stored position of 300 and a scroll size of 400 give -100. Five entries of
    // 100 with spacing 10 and paddings totalling 20 give a total of 20 + 4 x 110 = 460, less 100
    // is 360, so the position becomes 260.
    list->SetScrollPosition((p0 - s0) + (total - lastSize));
}

void BaseCellController::AddNewRow() {
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list) return;
    list->SetScrollPosition(0);
    ResizeScroller();
    // Follows the resize because that is what reloads the list; before it, the list has not yet
    // counted the new last entry.
    list->JumpToDataIndex(GetDataCount() - 1, 1, 1, true, engine::Ease::IN_OUT_SINE, 0.5f, {},
                          engine::RecyclingScrollList::LoopJumpDirection::CLOSEST);
}

void BaseCellController::JumpToLast() {
    engine::RecyclingScrollList* list = ScrollRectEx();
    // With no entries the target index would be -1.
    if (!list || GetDataCount() < 1) return;
    list->JumpToDataIndex(GetDataCount() - 1, 0, 0, false, engine::Ease::LINEAR, 0, {},
                          engine::RecyclingScrollList::LoopJumpDirection::CLOSEST);
}

void BaseCellController::SetScrollSlotPosition(int dataIndex) {
    if (engine::RecyclingScrollList* list = ScrollRectEx())
        list->SetScrollPositionImmediately(list->GetScrollPositionForDataIndex(dataIndex));
}

engine::Transform* BaseCellController::GetScrollSlotInstance(int dataIndex) {
    engine::RecyclingScrollList* list = ScrollRectEx();
    if (!list) return nullptr;
    engine::RecyclingCellView* view = list->GetCellViewAtDataIndex(dataIndex);
    if (!view) {
        // Moves the list as a side effect. The immediate form is used because the view is looked
        // up again in this same call; the result can still be null.
        SetScrollSlotPosition(dataIndex);
        view = list->GetCellViewAtDataIndex(dataIndex);
    }
    return view ? &view->GetTransform() : nullptr;
}

void BaseCellController::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext&) {
    // The present value is the fallback, so a template without this key leaves it unchanged.
    _defalutCellSize = p.GetFloat("_defalutCellSize", _defalutCellSize);
}
