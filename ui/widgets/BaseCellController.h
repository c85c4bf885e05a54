// BaseCellController: the controller of every list screen: its entries, their rows, sizes and scroll position.
#pragma once

#include <string_view>
#include <vector>

#include "core/pool/InstancePoolManager.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/widgets/UiBaseCellData.h"

namespace engine {
class TemplateBuildContext;
class TemplateValue;
class Transform;
} // namespace engine

/// Lives on the object of a recycling scroll list and is its delegate. It owns the screen's entries (borrowed from
/// the object pool, returned to it cleared), groups them into rows of PerCellCount, and keeps the scroll position
/// across reloads as an absolute position. A derived controller appends entries taken with GetInstance, makes or
/// fetches views in SetCellView, and calls ReloadData.
class BaseCellController : public engine::UiBehaviour, public engine::IRecyclingScrollDelegate {
public:
    /// The recycling list on this object (looked up again while it is missing).
    engine::RecyclingScrollList* ScrollRectEx();
    int PerCellCount() const { return _perCellCount; }
    void SetPerCellCount(int count) { _perCellCount = count; }
    /// The list is scrolled to at least 85 % of its length.
    bool IsScrollEnd();

    // The list's questions.
    /// Rows: entries over cells per row, rounded up.
    int GetNumberOfCells(engine::RecyclingScrollList& list) override;
    float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
    engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;

    /// Prepares the list and makes this controller its delegate and the one handler of its four callbacks.
    virtual void Initialized();
    /// Cells per row: how many cells of `cellSize` (plus spacing) fit across the list's container, at least 1.
    virtual void CalculateLayout(float cellSize);
    /// Clears every entry into the pool and empties the list of entries (the list is not reloaded).
    virtual void ClearDataInstance();
    /// The view for the row of `dataIndex`; the base makes none.
    virtual engine::RecyclingCellView* SetCellView(int dataIndex);
    /// The entry's CellSize, or the default size for a null or missing entry.
    virtual float GetCellSize(int dataIndex);
    virtual void OnScrollerScrolled(engine::RecyclingScrollList& list, engine::Vector2 value, float scrollPosition);
    virtual void OnCellViewVisibilityChanged(engine::RecyclingCellView& view);
    virtual void OnCellViewInstantiated(engine::RecyclingScrollList& list, engine::RecyclingCellView& view);
    /// Resets a BaseCellView before it is reused; replacements call this base.
    virtual void OnCellViewWillRecycle(engine::RecyclingCellView& view);

    /// An entry of exactly T from the object pool, its CellSize set to the default size; the caller fills it and
    /// appends it to the entries.
    template <class T>
    T* GetInstance() {
        T* entry = InstancePoolManager::Instance().AddInstance<T>();
        entry->CellSize = _defalutCellSize;
        return entry;
    }
    /// Appends an entry (null for a placeholder).
    void AddData(UiBaseCellData* data) { _dataList.push_back(data); }
    int GetDataCount() const { return static_cast<int>(_dataList.size()); }
    /// The entry at `index`; null outside the list.
    UiBaseCellData* FindData(int index) const;
    /// Removes that entry (the same object); an entry not in the list logs "Cell Remove failed".
    void Remove(UiBaseCellData* cellData);
    /// Removes the entry at `dataIndex` (ignored outside the list): the position moves back by its length, it is
    /// cleared and returned to the pool, and the active views are refreshed without a reload.
    void RemoveAt(int dataIndex);
    /// The stored and the actual position back to the start.
    void ResetScorllPositon();
    /// Reloads the list at its start, or keeping its relative position.
    void ReloadData(bool keepScroll);
    /// Re-lays the list after entries were added or removed and sets the position (P0 - S0) + (T - L): the
    /// distance from the end the list had at the last reload, from the new end.
    void ResizeScroller();
    /// ResizeScroller, then a half-second scroll to the last entry's far edge.
    void AddNewRow();
    /// Shows the last entry at once.
    void JumpToLast();
    /// Scrolls at once so that the entry's cell starts at the viewport's start.
    void SetScrollSlotPosition(int dataIndex);
    /// The transform of the view showing the entry (scrolling to it first when none does), or null.
    engine::Transform* GetScrollSlotInstance(int dataIndex);

    /// The absolute position stored by the last reload, clear or resize.
    float OldPosition() const { return _oldPosition; }
    float DefaultCellSize() const { return _defalutCellSize; }
    const std::vector<UiBaseCellData*>& DataList() const { return _dataList; }

    /// Reads "_defalutCellSize".
    virtual void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnCreate() override {}
    void OnDisable() override {}
    void OnCanvasHierarchyChanged() override {}

    engine::Ref<engine::RecyclingScrollList> _scrollRectEx;
    /// Set by ResizeScroller; nothing here reads it.
    bool _calculateLayout = false;
    /// The size of new and of null entries.
    float _defalutCellSize = 0;
    /// In display order; null entries are placeholders (empty grid slots).
    std::vector<UiBaseCellData*> _dataList;
    int _perCellCount = 1;
    float _oldPosition = 0;
    /// Set by chat lists when older entries are requested; nothing here reads it.
    bool _isAdd = false;
};
