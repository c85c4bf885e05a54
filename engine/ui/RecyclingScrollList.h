// RecyclingScrollList: a scroll view that builds only the cells near its viewport and recycles the rest.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/Signal.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class RectTransform;
class RecyclingScrollList;
class ScrollRect;
class SceneObject;
class LayoutElement;

/// Base of the views a list shows; a view is reused for other cells after it scrolls out.
class RecyclingCellView : public UiBehaviour {
public:
    /// Views are reused only for requests with the same identifier.
    std::string cellIdentifier;
    int cellIndex = -1;
    int dataIndex = -1;
    bool active = false;
    /// Refreshes the view's content for its current indexes (called by RefreshActiveCellViews).
    virtual void RefreshCellView() {}

private:
    friend class RecyclingScrollList;
    /// The template a view made by GetCellView(template) was copied from; views are reused for it only.
    const void* _cellTemplate = nullptr;
};

/// What the list asks its owner.
class IRecyclingScrollDelegate {
public:
    virtual ~IRecyclingScrollDelegate() = default;
    virtual int GetNumberOfCells(RecyclingScrollList& list) = 0;
    /// Length of the cell along the scroll axis.
    virtual float GetCellViewSize(RecyclingScrollList& list, int dataIndex) = 0;
    /// The view to show for the cell (usually from list.GetCellView).
    virtual RecyclingCellView* GetCellView(RecyclingScrollList& list, int dataIndex, int cellIndex) = 0;
};

/// Lives beside a ScrollRect whose content is the container of the cells. Positions are measured from the near
/// edge (top of a vertical list, left of a horizontal one) along the scroll axis.
class RecyclingScrollList final : public UiBehaviour {
public:
    enum class ScrollDirection : uint8_t { VERTICAL = 0, HORIZONTAL = 1 };
    enum class LoopJumpDirection : uint8_t { CLOSEST = 0, UP = 1, DOWN = 2 };

    /// Prepares the container (layout group, padders); safe to call again.
    void Initialize();
    bool Initialized() const { return _initialized; }
    void SetDelegate(IRecyclingScrollDelegate* d) { _delegate = d; }

    /// Views of one identifier are made by this factory, under the container.
    using CellFactory = std::function<RecyclingCellView*(SceneObject& container)>;
    /// A recycled view of `identifier`, or a new one from `factory`.
    RecyclingCellView* GetCellView(std::string_view identifier, const CellFactory& factory);
    /// A recycled view copied from `cellTemplate`, or a new copy under the container (activated); the view is the
    /// first RecyclingCellView on the copy's root. nullptr (the copy destroyed, an error logged) when the template
    /// makes nothing or its root has no view.
    RecyclingCellView* GetCellView(const ObjectTemplatePtr& cellTemplate);

    Signal<RecyclingCellView&>& CellViewWillRecycle() { return _willRecycle; }
    Signal<RecyclingCellView&>& CellViewVisibilityChanged() { return _visibilityChanged; }
    Signal<RecyclingScrollList&, RecyclingCellView&>& CellViewInstantiated() { return _instantiated; }
    Signal<RecyclingScrollList&, Vector2, float>& ScrollerScrolled() { return _scrolled; }

    /// Rebuilds every cell from the delegate and moves to factor x ScrollSize (clamped).
    void ReloadData(float scrollPositionFactor = 0);
    /// Calls RefreshCellView on the active views.
    void RefreshActiveCellViews();

    float ScrollPosition() const { return _position; }
    /// Moves to `position`, clamped to [0, ScrollSize].
    void SetScrollPosition(float position);
    void SetScrollPositionImmediately(float position) { SetScrollPosition(position); }
    /// max(0, content length - viewport length).
    float ScrollSize() const;
    /// Position / ScrollSize; 0 at or below 0.
    float NormalizedScrollPosition() const;

    RectTransform* Container() const;
    ScrollRect* GetScrollRect() const;
    ScrollDirection Direction() const { return _direction; }
    void SetDirection(ScrollDirection d) { _direction = d; }
    int paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    float spacing = 0;
    /// Extra length beyond the viewport in which views stay active.
    float lookAheadBefore = 0, lookAheadAfter = 0;

    /// Scrolls so that the cell of `dataIndex`, at `cellOffset` of its length (0 near edge, 1 far edge), sits at
    /// `scrollerOffset` of the viewport; over `tweenTime` seconds with `ease` (0: at once), then `jumpComplete`.
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0, bool useSpacing = true,
                         Ease ease = Ease::LINEAR, float tweenTime = 0, std::function<void()> jumpComplete = {},
                         LoopJumpDirection loopJumpDirection = LoopJumpDirection::CLOSEST);
    /// The position that puts the cell's near edge at the viewport's start.
    float GetScrollPositionForDataIndex(int dataIndex) const;
    float GetScrollPositionForCellViewIndex(int cellViewIndex) const;
    /// The active view of `dataIndex`, or nullptr.
    RecyclingCellView* GetCellViewAtDataIndex(int dataIndex) const;
    int StartCellViewIndex() const { return _activeStart; }
    /// Inclusive; -1 when nothing is active.
    int EndCellViewIndex() const { return _activeEnd; }
    int NumberOfCells() const { return static_cast<int>(_sizes.size()); }
    /// Suspends loop wrapping during a reposition (the list does not loop, so it only records the flag).
    void IgnoreLoopJump(bool ignore) { _ignoreLoopJump = ignore; }
    bool IgnoringLoopJump() const { return _ignoreLoopJump; }
    /// Active views in cell order.
    std::vector<RecyclingCellView*> ActiveCellViews() const;

protected:
    void OnAfterUpdate() override;
    bool WantsFrameCalls() const override { return true; }
    void OnRectTransformDimensionsChange() override;

private:
    float ViewportLength() const;
    float CellOffset(int index) const;
    void Resize();
    void ApplyPosition();
    void RefreshActive(bool force);
    void Recycle(RecyclingCellView* view);
    /// Takes a recycled view that `matches` out of the recycled set and puts it under the container.
    template <class Match> RecyclingCellView* TakeRecycled(Match matches);
    void Place(RecyclingCellView& view, int index);
    float ReadContentPosition() const;

    IRecyclingScrollDelegate* _delegate = nullptr;
    bool _initialized = false;
    ScrollDirection _direction = ScrollDirection::VERTICAL;
    std::vector<float> _sizes;
    std::vector<float> _offsets;
    float _contentLength = 0;
    float _position = 0;
    int _activeStart = 0, _activeEnd = -1;
    std::vector<Ref<RecyclingCellView>> _active;
    std::vector<Ref<RecyclingCellView>> _recycled;
    Ref<SceneObject> _firstPadder, _lastPadder;
    Ref<SceneObject> _recycledRoot;
    bool _ignoreLoopJump = false;
    bool _applying = false;
    uint64_t _jumpTween = 0;
    Signal<RecyclingCellView&> _willRecycle;
    Signal<RecyclingCellView&> _visibilityChanged;
    Signal<RecyclingScrollList&, RecyclingCellView&> _instantiated;
    Signal<RecyclingScrollList&, Vector2, float> _scrolled;
};

} // namespace engine
