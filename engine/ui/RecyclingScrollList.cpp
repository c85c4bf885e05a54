// Recycling list: cell offsets, the active range, view reuse and jumps.
#include "engine/ui/RecyclingScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {
// Shows a long list through a few cell views that are reused as it scrolls. Resize() asks the
// delegate for the cell count and sizes and stores the offsets; RefreshActive() finds the indices
// in range, parks the views that left it, asks the delegate for the missing ones and sizes two
// padders to stand in for the cells without views. The position lives both in _position and in the
// content's anchored position: SetScrollPosition() writes both, and OnAfterUpdate() reads back
// what the scroll view moved. After a change in the data ReloadData() has to run, because the
// other paths work from the stored sizes.
LayoutElement& Element(SceneObject& o) {
    if (auto* e = o.GetComponent<LayoutElement>()) return *e;
    return *o.AddComponent<LayoutElement>();
}

// Minimum and preferred length are equal and the flexible length is 0, so the layout has a single
// length to give along the scroll axis. The cross axis is left alone.
void SetLength(SceneObject& o, bool vertical, float length) {
    LayoutElement& e = Element(o);
    if (vertical) {
        e.SetMinHeight(length);
        e.SetPreferredHeight(length);
        e.SetFlexibleHeight(0);
    } else {
        e.SetMinWidth(length);
        e.SetPreferredWidth(length);
        e.SetFlexibleWidth(0);
    }
}
} // namespace

ScrollRect* RecyclingScrollList::GetScrollRect() const { return GetComponent<ScrollRect>(); }

RectTransform* RecyclingScrollList::Container() const {
    ScrollRect* s = GetScrollRect();
    return s ? s->Content() : nullptr;
}

// Can run again after a setting changes: padders and the recycled root are created only when
// missing. Without a content rectangle _initialized stays false, and ReloadData() tries again on
// its next call.
void RecyclingScrollList::Initialize() {
    RectTransform* container = Container();
    if (!container) {
        Log::Error("RecyclingScrollList on " + Owner().Name() + " needs a ScrollRect with a content rectangle");
        return;
    }
    bool vertical = _direction == ScrollDirection::VERTICAL;
    if (ScrollRect* s = GetScrollRect()) {
        s->SetVertical(vertical);
        s->SetHorizontal(!vertical);
    }
    // Pins the content to the edge where the list starts, with the pivot on that edge, and
    // stretches it across the other axis. ApplyPosition() relies on this: an anchored position of
    // 0 is then the start of the list.
    if (vertical) {
        container->SetAnchors({0, 1}, {1, 1});
        container->SetPivot({0.5f, 1});
        container->SetSizeDelta({0, container->SizeDelta().y});
    } else {
        container->SetAnchors({0, 0}, {0, 1});
        container->SetPivot({0, 0.5f});
        container->SetSizeDelta({container->SizeDelta().x, 0});
    }
    SceneObject& c = container->Owner();
    HorizontalOrVerticalLayoutGroup* group = c.GetComponent<HorizontalOrVerticalLayoutGroup>();
    if (!group) {
        if (vertical) group = c.AddComponent<VerticalLayoutGroup>();
        else group = c.AddComponent<HorizontalLayoutGroup>();
    }
    group->SetPadding({paddingLeft, paddingRight, paddingTop, paddingBottom});
    group->SetSpacing(spacing);
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    // Cells are expanded only across the scroll axis; along it they keep the length that
    // SetLength() gives them.
    group->SetChildForceExpandWidth(vertical);
    group->SetChildForceExpandHeight(!vertical);
    if (!_firstPadder) {
        SceneObject* p = SceneObject::Create("First Padder", &c);
        p->AddComponent<RectTransform>();
        p->SetActive(false);
        _firstPadder = p;
    }
    if (!_lastPadder) {
        SceneObject* p = SceneObject::Create("Last Padder", &c);
        p->AddComponent<RectTransform>();
        p->SetActive(false);
        _lastPadder = p;
    }
    // Parked cells sit under an inactive object outside the content, so they are neither shown nor
    // counted by its layout group.
    if (!_recycledRoot) {
        SceneObject* r = SceneObject::Create("Recycled Cells", &Owner());
        r->AddComponent<RectTransform>();
        r->SetActive(false);
        _recycledRoot = r;
    }
    _initialized = true;
}

float RecyclingScrollList::ViewportLength() const {
    ScrollRect* s = GetScrollRect();
    RectTransform* view = s ? s->ViewRect() : GetRectTransform();
    if (!view) return 0;
    Vector2 size = view->RectSize();
    return _direction == ScrollDirection::VERTICAL ? size.y : size.x;
}

// How far the list can scroll: content 180 in a viewport of 50 gives 130, and content that fits
// gives 0.
float RecyclingScrollList::ScrollSize() const { return std::max(0.0f, _contentLength - ViewportLength()); }

// Content that fits has no scroll size, so it reads as 0 and nothing is divided by zero.
float RecyclingScrollList::NormalizedScrollPosition() const {
    if (_position <= 0) return 0;
    float size = ScrollSize();
    return size > 0 ? _position / size : 0;
}

float RecyclingScrollList::CellOffset(int index) const {
    if (index < 0 || index >= static_cast<int>(_offsets.size())) return 0;
    return _offsets[static_cast<size_t>(index)];
}

// With padding 10, cells of 50 and spacing 5, cell 1 gives 65. Cell 0 gives 0 rather than its
// offset of 10, so that the padding before it shows. An index out of range is clamped to the
// nearest cell.
float RecyclingScrollList::GetScrollPositionForCellViewIndex(int cellViewIndex) const {
    if (_offsets.empty()) return 0;
    cellViewIndex = std::clamp(cellViewIndex, 0, static_cast<int>(_offsets.size()) - 1);
    // The near edge, less the padding so that the first cell's position is 0.
    float near = _direction == ScrollDirection::VERTICAL ? static_cast<float>(paddingTop) : static_cast<float>(paddingLeft);
    return CellOffset(cellViewIndex) - (cellViewIndex == 0 ? near : 0);
}

// Each data item has exactly one cell here, so both indices are the same number.
float RecyclingScrollList::GetScrollPositionForDataIndex(int dataIndex) const {
    return GetScrollPositionForCellViewIndex(dataIndex);
}

// Rebuilds the offsets from the delegate's sizes. Three cells of 50 with padding 10 on both ends
// and spacing 5 start at 10, 65 and 120, and the content length is 180: no spacing follows the
// last cell. Without a delegate the list is empty and only the padding remains.
void RecyclingScrollList::Resize() {
    _sizes.clear();
    _offsets.clear();
    int n = _delegate ? std::max(0, _delegate->GetNumberOfCells(*this)) : 0;
    bool vertical = _direction == ScrollDirection::VERTICAL;
    float near = static_cast<float>(vertical ? paddingTop : paddingLeft);
    float far = static_cast<float>(vertical ? paddingBottom : paddingRight);
    float at = near;
    for (int i = 0; i < n; ++i) {
        // A negative size counts as 0, so a cell can't pull the offsets after it backwards; the
        // searches in RefreshActive() need them ascending.
        float size = std::max(0.0f, _delegate->GetCellViewSize(*this, i));
        _offsets.push_back(at);
        _sizes.push_back(size);
        at += size + (i + 1 < n ? spacing : 0);
    }
    _contentLength = at + far;
    // The content gets its full length at once, so the scroll range covers cells that have no view
    // yet.
    if (RectTransform* container = Container()) {
        Vector2 sd = container->SizeDelta();
        if (vertical) sd.y = _contentLength;
        else sd.x = _contentLength;
        container->SetSizeDelta(sd);
    }
}

// Listeners of _willRecycle still see the view's indices, while those of _visibilityChanged see it
// inactive with both at -1. The view is not taken out of _active here; RefreshActive() does that
// by rebuilding the list.
void RecyclingScrollList::Recycle(RecyclingCellView* view) {
    if (!view) return;
    _willRecycle.Invoke(*view);
    view->active = false;
    view->dataIndex = -1;
    view->cellIndex = -1;
    if (SceneObject* root = _recycledRoot.Get()) view->Owner().SetParent(root, false);
    _visibilityChanged.Invoke(*view);
    _recycled.emplace_back(view);
}

// Takes the view that was parked longest among those that match and puts it back under the
// content. References to destroyed views are skipped, and cleared out only when nothing matched.
template <class Match>
RecyclingCellView* RecyclingScrollList::TakeRecycled(Match matches) {
    RectTransform* container = Container();
    if (!container) return nullptr;
    for (size_t i = 0; i < _recycled.size(); ++i) {
        RecyclingCellView* v = _recycled[i].Get();
        if (v && matches(*v)) {
            _recycled.erase(_recycled.begin() + static_cast<long>(i));
            v->Owner().SetParent(&container->Owner(), false);
            return v;
        }
    }
    std::erase_if(_recycled, [](const Ref<RecyclingCellView>& r) { return !r; });
    return nullptr;
}

// A parked view with the same identifier comes first, and the factory runs only when there is
// none. Views made from a template are left out even if their name matches. _instantiated is
// raised for new views only, so a reused one still carries its old contents until the delegate
// fills it.
RecyclingCellView* RecyclingScrollList::GetCellView(std::string_view identifier, const CellFactory& factory) {
    RectTransform* container = Container();
    if (!container) return nullptr;
    if (RecyclingCellView* v = TakeRecycled([identifier](const RecyclingCellView& view) {
            return !view._cellTemplate && view.cellIdentifier == identifier;
        }))
        return v;
    if (!factory) return nullptr;
    RecyclingCellView* v = factory(container->Owner());
    if (!v) return nullptr;
    // Stored so that a later request finds this view once it is parked.
    v->cellIdentifier = std::string(identifier);
    if (!dynamic_cast<RectTransform*>(&v->Owner().GetTransform())) v->Owner().AddComponent<RectTransform>();
    _instantiated.Invoke(*this, *v);
    return v;
}

// Matches by the template's identity and not by its name, so two templates with the same name
// don't share views.
RecyclingCellView* RecyclingScrollList::GetCellView(const ObjectTemplatePtr& cellTemplate) {
    RectTransform* container = Container();
    if (!container || !cellTemplate) return nullptr;
    const void* identity = cellTemplate->Identity();
    if (RecyclingCellView* v = TakeRecycled([identity](const RecyclingCellView& view) { return view._cellTemplate == identity; }))
        return v;
    SceneObject* copy = cellTemplate->Instantiate(&container->Owner());
    if (!copy) {
        Log::Error("RecyclingScrollList on " + Owner().Name() + ": the cell template " + cellTemplate->Name() +
                   " made nothing");
        return nullptr;
    }
    RecyclingCellView* v = copy->GetComponent<RecyclingCellView>();
    if (!v) {
        Log::Error("RecyclingScrollList on " + Owner().Name() + ": the cell template " + cellTemplate->Name() +
                   " has no cell view on its root");
        // Without a cell view the copy can't be tracked or recycled, and it would stay behind as a
        // stray child of the content.
        DestroyImmediate(copy);
        return nullptr;
    }
    // A copy of a template that is kept inactive would otherwise stay hidden.
    copy->SetActive(true);
    v->cellIdentifier = cellTemplate->Name();
    v->_cellTemplate = identity;
    _instantiated.Invoke(*this, *v);
    return v;
}

// Sets only the length; where the cell lands follows from its sibling order in the layout group.
void RecyclingScrollList::Place(RecyclingCellView& view, int index) {
    SetLength(view.Owner(), _direction == ScrollDirection::VERTICAL, _sizes[static_cast<size_t>(index)]);
}

// Brings the views in line with the current position. With force every view is parked and
// requested again; without it, views still in range are kept as they are and not refreshed.
void RecyclingScrollList::RefreshActive(bool force) {
    int n = static_cast<int>(_sizes.size());
    // For an empty list this range holds no index: all views are parked and no cell is requested.
    int start = 0, end = -1;
    if (n > 0) {
        // With offsets 10, 65 and 120, sizes of 50, position 70, viewport 50 and no look-ahead,
        // the range is 70 to 120. Cell 0 ends at 60 and is out, cell 1 ends at 115 and is first,
        // and cell 2 starts at exactly 120 and is last.
        float lo = _position - lookAheadBefore;
        float hi = _position + ViewportLength() + lookAheadAfter;
        // First cell whose far edge reaches the range, last cell whose near edge is inside it.
        size_t a = 0, b = _offsets.size();
        while (a < b) {
            size_t mid = (a + b) / 2;
            if (_offsets[mid] + _sizes[mid] < lo) a = mid + 1;
            else b = mid;
        }
        start = static_cast<int>(a);
        auto last = std::upper_bound(_offsets.begin(), _offsets.end(), hi);
        end = static_cast<int>(last - _offsets.begin()) - 1;
        // Keeps at least one cell when the range lies wholly before or after the cells.
        start = std::clamp(start, 0, n - 1);
        end = std::clamp(end, start, n - 1);
    }
    // Views leaving the range (or all, on a reload) go back to the recycled set.
    std::vector<Ref<RecyclingCellView>> keep;
    for (auto& ref : _active) {
        RecyclingCellView* v = ref.Get();
        if (!v) continue;
        if (force || v->cellIndex < start || v->cellIndex > end) Recycle(v);
        else keep.push_back(ref);
    }
    _active = std::move(keep);
    _activeStart = start;
    _activeEnd = end;
    RectTransform* container = Container();
    if (!container || !_delegate) return;
    for (int i = start; i <= end; ++i) {
        bool present = std::any_of(_active.begin(), _active.end(), [i](const Ref<RecyclingCellView>& r) { return r && r->cellIndex == i; });
        if (present) continue;
        // The delegate usually gets its view through GetCellView(), which can hand back one parked
        // just above; that is why parking comes first. When it returns null the cell is skipped
        // and asked for again on the next refresh.
        RecyclingCellView* v = _delegate->GetCellView(*this, i, i);
        if (!v) continue;
        // Covers a delegate that returns a view it made elsewhere.
        if (v->Owner().Parent() != &container->Owner()) v->Owner().SetParent(&container->Owner(), false);
        v->cellIndex = i;
        v->dataIndex = i;
        v->active = true;
        Place(*v, i);
        _active.emplace_back(v);
        _visibilityChanged.Invoke(*v);
    }
    // New views were appended at the end, but when scrolling back they belong before the kept
    // ones. The sibling order set below follows this order.
    std::sort(_active.begin(), _active.end(), [](const Ref<RecyclingCellView>& a, const Ref<RecyclingCellView>& b) {
        return a->cellIndex < b->cellIndex;
    });
    bool vertical = _direction == ScrollDirection::VERTICAL;
    float near = static_cast<float>(vertical ? paddingTop : paddingLeft);
    float far = static_cast<float>(vertical ? paddingBottom : paddingRight);
    if (SceneObject* p = _firstPadder.Get()) {
        // Stands for the cells before the range, less the padding and the one spacing that the
        // group adds itself. With start 2 in the example above it is 120 - 10 - 5 = 105, the
        // length of two cells and the spacing between them.
        float size = n > 0 && start > 0 ? CellOffset(start) - near - spacing : 0;
        p->SetActive(size > 0);
        SetLength(*p, vertical, std::max(0.0f, size));
        p->SetAsFirstSibling();
    }
    // Index 0 belongs to the first padder.
    int sibling = 1;
    for (auto& ref : _active) ref->Owner().SetSiblingIndex(sibling++);
    if (SceneObject* p = _lastPadder.Get()) {
        // The same at the far end: with end 0 it is 180 - 10 - 60 - 5 = 105, which covers cells 1
        // and 2.
        float size = n > 0 && end < n - 1 ? _contentLength - far - (CellOffset(end) + _sizes[static_cast<size_t>(end)]) - spacing : 0;
        p->SetActive(size > 0);
        SetLength(*p, vertical, std::max(0.0f, size));
        p->SetAsLastSibling();
    }
    // Lays the content out now, so new cells don't wait at their old places for a later layout
    // pass.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
}

// Scrolling down raises the content and scrolling right moves it left, so position 120 becomes y
// 120 or x -120.
void RecyclingScrollList::ApplyPosition() {
    RectTransform* container = Container();
    if (!container) return;
    _applying = true;
    Vector2 p = container->AnchoredPosition();
    if (_direction == ScrollDirection::VERTICAL) p.y = _position;
    else p.x = -_position;
    // Setting the anchored position marks the layout dirty even when the value is the same, so
    // equal values are not written.
    if (p != container->AnchoredPosition()) container->SetAnchoredPosition(p);
    _applying = false;
}

// The inverse of ApplyPosition(). Without a content rectangle it returns the stored position,
// which OnAfterUpdate() takes as no movement.
float RecyclingScrollList::ReadContentPosition() const {
    RectTransform* container = Container();
    if (!container) return _position;
    Vector2 p = container->AnchoredPosition();
    return _direction == ScrollDirection::VERTICAL ? p.y : -p.x;
}

// A factor of 0 shows the start and 1 the end; with content 180 and viewport 50, 0.5 gives
// position 65. Resize() has to come before the position, because ScrollSize() depends on the new
// content length.
void RecyclingScrollList::ReloadData(float factor) {
    if (!_initialized) Initialize();
    if (!_initialized) return;
    // A running jump aims at a target computed from the old sizes.
    if (_jumpTween) TweenHandle(_jumpTween).Kill();
    Resize();
    // Clamping would let a NaN through to the position.
    if (!std::isfinite(factor)) factor = 0;
    _position = std::clamp(factor * ScrollSize(), 0.0f, ScrollSize());
    if (ScrollRect* s = GetScrollRect()) s->StopMovement();
    ApplyPosition();
    RefreshActive(true);
}

// Only tells the shown views to refresh themselves; sizes, range and position stay as they are, so
// a changed cell count or size needs ReloadData().
void RecyclingScrollList::RefreshActiveCellViews() {
    for (auto& ref : _active) {
        if (RecyclingCellView* v = ref.Get()) v->RefreshCellView();
    }
}

// Listeners are called last, when the content has moved and the views match the new position. They
// are called even if clamping leaves the position unchanged.
void RecyclingScrollList::SetScrollPosition(float position) {
    if (!std::isfinite(position)) return;
    float clamped = std::clamp(position, 0.0f, ScrollSize());
    _position = clamped;
    ApplyPosition();
    RefreshActive(false);
    RectTransform* container = Container();
    _scrolled.Invoke(*this, container ? container->AnchoredPosition() : Vector2{}, _position);
}

void RecyclingScrollList::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing, Ease ease,
                                          float tweenTime, std::function<void()> jumpComplete, LoopJumpDirection) {
    // An empty list has no target, but the callback still runs so that a waiting caller goes on.
    if (_sizes.empty()) {
        if (jumpComplete) jumpComplete();
        return;
    }
    dataIndex = std::clamp(dataIndex, 0, static_cast<int>(_sizes.size()) - 1);
    // Both offsets are fractions, one of the viewport and one of the cell. Centring cell 2 of the
    // example in a viewport of 50, with 0.5 for both, gives 120 - 25 + 25 = 120; useSpacing adds
    // half a spacing, 2.5.
    float target = CellOffset(dataIndex) - scrollerOffset * ViewportLength() + cellOffset * _sizes[static_cast<size_t>(dataIndex)];
    if (useSpacing) target += spacing * cellOffset;
    target = std::clamp(target, 0.0f, ScrollSize());
    // Two jumps running together would both keep writing the position.
    if (_jumpTween) TweenHandle(_jumpTween).Kill();
    _jumpTween = 0;
    if (tweenTime <= 0) {
        SetScrollPosition(target);
        if (jumpComplete) jumpComplete();
        return;
    }
    // The tween's callbacks hold a reference that turns null when the list is destroyed, so a late
    // step does nothing.
    Ref<RecyclingScrollList> self(this);
    TweenHandle h = Tweens::To([self] { return self ? self->ScrollPosition() : 0.0f; },
                               [self](float v) { if (self) self->SetScrollPosition(v); }, target, tweenTime, this);
    h.SetEase(ease).OnComplete(std::move(jumpComplete));
    _jumpTween = h.Id();
}

// Finds only cells that have a view now; a cell outside the active range gives null.
RecyclingCellView* RecyclingScrollList::GetCellViewAtDataIndex(int dataIndex) const {
    for (auto& ref : _active) {
        if (RecyclingCellView* v = ref.Get(); v && v->dataIndex == dataIndex) return v;
    }
    return nullptr;
}

std::vector<RecyclingCellView*> RecyclingScrollList::ActiveCellViews() const {
    std::vector<RecyclingCellView*> out;
    for (auto& ref : _active) {
        if (RecyclingCellView* v = ref.Get()) out.push_back(v);
    }
    return out;
}

// Positions set by SetScrollPosition() are already in the content, so they show no difference here
// and listeners don't hear of them twice. The small tolerance ignores rounding noise.
void RecyclingScrollList::OnAfterUpdate() {
    if (!_initialized || _applying) return;
    float p = ReadContentPosition();
    if (std::fabs(p - _position) < 0.001f) return;
    // The scroll view moved the content (drag, inertia): follow it. Elastic over-scroll is shown but not stored.
    _position = p;
    RefreshActive(false);
    RectTransform* container = Container();
    _scrolled.Invoke(*this, container ? container->AnchoredPosition() : Vector2{}, _position);
}

// A resized viewport can uncover or hide cells, while the stored sizes and the position still
// hold.
void RecyclingScrollList::OnRectTransformDimensionsChange() {
    if (_initialized) RefreshActive(false);
}

} // namespace engine
