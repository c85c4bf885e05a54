// Recycling list: cell offsets, the active range, view reuse and jumps.
#include "engine/ui/RecyclingScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/base/Log.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {
LayoutElement& Element(SceneObject& o) {
    if (auto* e = o.GetComponent<LayoutElement>()) return *e;
    return *o.AddComponent<LayoutElement>();
}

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

void RecyclingScrollList::Initialize() {
    RectTransform* container = Container();
    if (!container) {
        Log::Error("RecyclingScrollList on " + Owner().Name() + " needs a ScrollRect with a content rectangle");
        return;
    }
    bool vertical = direction_ == ScrollDirection::VERTICAL;
    if (ScrollRect* s = GetScrollRect()) {
        s->SetVertical(vertical);
        s->SetHorizontal(!vertical);
    }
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
    group->SetChildForceExpandWidth(vertical);
    group->SetChildForceExpandHeight(!vertical);
    if (!firstPadder_) {
        SceneObject* p = SceneObject::Create("First Padder", &c);
        p->AddComponent<RectTransform>();
        p->SetActive(false);
        firstPadder_ = p;
    }
    if (!lastPadder_) {
        SceneObject* p = SceneObject::Create("Last Padder", &c);
        p->AddComponent<RectTransform>();
        p->SetActive(false);
        lastPadder_ = p;
    }
    if (!recycledRoot_) {
        SceneObject* r = SceneObject::Create("Recycled Cells", &Owner());
        r->AddComponent<RectTransform>();
        r->SetActive(false);
        recycledRoot_ = r;
    }
    initialized_ = true;
}

float RecyclingScrollList::ViewportLength() const {
    ScrollRect* s = GetScrollRect();
    RectTransform* view = s ? s->ViewRect() : GetRectTransform();
    if (!view) return 0;
    Vector2 size = view->RectSize();
    return direction_ == ScrollDirection::VERTICAL ? size.y : size.x;
}

float RecyclingScrollList::ScrollSize() const { return std::max(0.0f, contentLength_ - ViewportLength()); }

float RecyclingScrollList::NormalizedScrollPosition() const {
    if (position_ <= 0) return 0;
    float size = ScrollSize();
    return size > 0 ? position_ / size : 0;
}

float RecyclingScrollList::CellOffset(int index) const {
    if (index < 0 || index >= static_cast<int>(offsets_.size())) return 0;
    return offsets_[static_cast<size_t>(index)];
}

float RecyclingScrollList::GetScrollPositionForCellViewIndex(int cellViewIndex) const {
    if (offsets_.empty()) return 0;
    cellViewIndex = std::clamp(cellViewIndex, 0, static_cast<int>(offsets_.size()) - 1);
    // The near edge, less the padding so that the first cell's position is 0.
    float near = direction_ == ScrollDirection::VERTICAL ? static_cast<float>(paddingTop) : static_cast<float>(paddingLeft);
    return CellOffset(cellViewIndex) - (cellViewIndex == 0 ? near : 0);
}

float RecyclingScrollList::GetScrollPositionForDataIndex(int dataIndex) const {
    return GetScrollPositionForCellViewIndex(dataIndex);
}

void RecyclingScrollList::Resize() {
    sizes_.clear();
    offsets_.clear();
    int n = delegate_ ? std::max(0, delegate_->GetNumberOfCells(*this)) : 0;
    bool vertical = direction_ == ScrollDirection::VERTICAL;
    float near = static_cast<float>(vertical ? paddingTop : paddingLeft);
    float far = static_cast<float>(vertical ? paddingBottom : paddingRight);
    float at = near;
    for (int i = 0; i < n; ++i) {
        float size = std::max(0.0f, delegate_->GetCellViewSize(*this, i));
        offsets_.push_back(at);
        sizes_.push_back(size);
        at += size + (i + 1 < n ? spacing : 0);
    }
    contentLength_ = at + far;
    if (RectTransform* container = Container()) {
        Vector2 sd = container->SizeDelta();
        if (vertical) sd.y = contentLength_;
        else sd.x = contentLength_;
        container->SetSizeDelta(sd);
    }
}

void RecyclingScrollList::Recycle(RecyclingCellView* view) {
    if (!view) return;
    willRecycle_.Invoke(*view);
    view->active = false;
    view->dataIndex = -1;
    view->cellIndex = -1;
    if (SceneObject* root = recycledRoot_.Get()) view->Owner().SetParent(root, false);
    visibilityChanged_.Invoke(*view);
    recycled_.emplace_back(view);
}

template <class Match>
RecyclingCellView* RecyclingScrollList::TakeRecycled(Match matches) {
    RectTransform* container = Container();
    if (!container) return nullptr;
    for (size_t i = 0; i < recycled_.size(); ++i) {
        RecyclingCellView* v = recycled_[i].Get();
        if (v && matches(*v)) {
            recycled_.erase(recycled_.begin() + static_cast<long>(i));
            v->Owner().SetParent(&container->Owner(), false);
            return v;
        }
    }
    std::erase_if(recycled_, [](const Ref<RecyclingCellView>& r) { return !r; });
    return nullptr;
}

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
    v->cellIdentifier = std::string(identifier);
    if (!dynamic_cast<RectTransform*>(&v->Owner().GetTransform())) v->Owner().AddComponent<RectTransform>();
    instantiated_.Invoke(*this, *v);
    return v;
}

RecyclingCellView* RecyclingScrollList::GetCellView(const SpawnTemplatePtr& cellTemplate) {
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
        DestroyImmediate(copy);
        return nullptr;
    }
    copy->SetActive(true);
    v->cellIdentifier = cellTemplate->Name();
    v->_cellTemplate = identity;
    instantiated_.Invoke(*this, *v);
    return v;
}

void RecyclingScrollList::Place(RecyclingCellView& view, int index) {
    SetLength(view.Owner(), direction_ == ScrollDirection::VERTICAL, sizes_[static_cast<size_t>(index)]);
}

void RecyclingScrollList::RefreshActive(bool force) {
    int n = static_cast<int>(sizes_.size());
    int start = 0, end = -1;
    if (n > 0) {
        float lo = position_ - lookAheadBefore;
        float hi = position_ + ViewportLength() + lookAheadAfter;
        // First cell whose far edge reaches the range, last cell whose near edge is inside it.
        size_t a = 0, b = offsets_.size();
        while (a < b) {
            size_t mid = (a + b) / 2;
            if (offsets_[mid] + sizes_[mid] < lo) a = mid + 1;
            else b = mid;
        }
        start = static_cast<int>(a);
        auto last = std::upper_bound(offsets_.begin(), offsets_.end(), hi);
        end = static_cast<int>(last - offsets_.begin()) - 1;
        start = std::clamp(start, 0, n - 1);
        end = std::clamp(end, start, n - 1);
    }
    // Views leaving the range (or all, on a reload) go back to the recycled set.
    std::vector<Ref<RecyclingCellView>> keep;
    for (auto& ref : active_) {
        RecyclingCellView* v = ref.Get();
        if (!v) continue;
        if (force || v->cellIndex < start || v->cellIndex > end) Recycle(v);
        else keep.push_back(ref);
    }
    active_ = std::move(keep);
    activeStart_ = start;
    activeEnd_ = end;
    RectTransform* container = Container();
    if (!container || !delegate_) return;
    for (int i = start; i <= end; ++i) {
        bool present = std::any_of(active_.begin(), active_.end(), [i](const Ref<RecyclingCellView>& r) { return r && r->cellIndex == i; });
        if (present) continue;
        RecyclingCellView* v = delegate_->GetCellView(*this, i, i);
        if (!v) continue;
        if (v->Owner().Parent() != &container->Owner()) v->Owner().SetParent(&container->Owner(), false);
        v->cellIndex = i;
        v->dataIndex = i;
        v->active = true;
        Place(*v, i);
        active_.emplace_back(v);
        visibilityChanged_.Invoke(*v);
    }
    std::sort(active_.begin(), active_.end(), [](const Ref<RecyclingCellView>& a, const Ref<RecyclingCellView>& b) {
        return a->cellIndex < b->cellIndex;
    });
    bool vertical = direction_ == ScrollDirection::VERTICAL;
    float near = static_cast<float>(vertical ? paddingTop : paddingLeft);
    float far = static_cast<float>(vertical ? paddingBottom : paddingRight);
    if (SceneObject* p = firstPadder_.Get()) {
        float size = n > 0 && start > 0 ? CellOffset(start) - near - spacing : 0;
        p->SetActive(size > 0);
        SetLength(*p, vertical, std::max(0.0f, size));
        p->SetAsFirstSibling();
    }
    int sibling = 1;
    for (auto& ref : active_) ref->Owner().SetSiblingIndex(sibling++);
    if (SceneObject* p = lastPadder_.Get()) {
        float size = n > 0 && end < n - 1 ? contentLength_ - far - (CellOffset(end) + sizes_[static_cast<size_t>(end)]) - spacing : 0;
        p->SetActive(size > 0);
        SetLength(*p, vertical, std::max(0.0f, size));
        p->SetAsLastSibling();
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
}

void RecyclingScrollList::ApplyPosition() {
    RectTransform* container = Container();
    if (!container) return;
    applying_ = true;
    Vector2 p = container->AnchoredPosition();
    if (direction_ == ScrollDirection::VERTICAL) p.y = position_;
    else p.x = -position_;
    if (p != container->AnchoredPosition()) container->SetAnchoredPosition(p);
    applying_ = false;
}

float RecyclingScrollList::ReadContentPosition() const {
    RectTransform* container = Container();
    if (!container) return position_;
    Vector2 p = container->AnchoredPosition();
    return direction_ == ScrollDirection::VERTICAL ? p.y : -p.x;
}

void RecyclingScrollList::ReloadData(float factor) {
    if (!initialized_) Initialize();
    if (!initialized_) return;
    if (jumpTween_) TweenHandle(jumpTween_).Kill();
    Resize();
    if (!std::isfinite(factor)) factor = 0;
    position_ = std::clamp(factor * ScrollSize(), 0.0f, ScrollSize());
    if (ScrollRect* s = GetScrollRect()) s->StopMovement();
    ApplyPosition();
    RefreshActive(true);
}

void RecyclingScrollList::RefreshActiveCellViews() {
    for (auto& ref : active_) {
        if (RecyclingCellView* v = ref.Get()) v->RefreshCellView();
    }
}

void RecyclingScrollList::SetScrollPosition(float position) {
    if (!std::isfinite(position)) return;
    float clamped = std::clamp(position, 0.0f, ScrollSize());
    position_ = clamped;
    ApplyPosition();
    RefreshActive(false);
    RectTransform* container = Container();
    scrolled_.Invoke(*this, container ? container->AnchoredPosition() : Vector2{}, position_);
}

void RecyclingScrollList::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing, Ease ease,
                                          float tweenTime, std::function<void()> jumpComplete, LoopJumpDirection) {
    if (sizes_.empty()) {
        if (jumpComplete) jumpComplete();
        return;
    }
    dataIndex = std::clamp(dataIndex, 0, static_cast<int>(sizes_.size()) - 1);
    float target = CellOffset(dataIndex) - scrollerOffset * ViewportLength() + cellOffset * sizes_[static_cast<size_t>(dataIndex)];
    if (useSpacing) target += spacing * cellOffset;
    target = std::clamp(target, 0.0f, ScrollSize());
    if (jumpTween_) TweenHandle(jumpTween_).Kill();
    jumpTween_ = 0;
    if (tweenTime <= 0) {
        SetScrollPosition(target);
        if (jumpComplete) jumpComplete();
        return;
    }
    Ref<RecyclingScrollList> self(this);
    TweenHandle h = Tweens::To([self] { return self ? self->ScrollPosition() : 0.0f; },
                               [self](float v) { if (self) self->SetScrollPosition(v); }, target, tweenTime, this);
    h.SetEase(ease).OnComplete(std::move(jumpComplete));
    jumpTween_ = h.Id();
}

RecyclingCellView* RecyclingScrollList::GetCellViewAtDataIndex(int dataIndex) const {
    for (auto& ref : active_) {
        if (RecyclingCellView* v = ref.Get(); v && v->dataIndex == dataIndex) return v;
    }
    return nullptr;
}

std::vector<RecyclingCellView*> RecyclingScrollList::ActiveCellViews() const {
    std::vector<RecyclingCellView*> out;
    for (auto& ref : active_) {
        if (RecyclingCellView* v = ref.Get()) out.push_back(v);
    }
    return out;
}

void RecyclingScrollList::OnAfterUpdate() {
    if (!initialized_ || applying_) return;
    float p = ReadContentPosition();
    if (std::fabs(p - position_) < 0.001f) return;
    // The scroll view moved the content (drag, inertia): follow it. Elastic over-scroll is shown but not stored.
    position_ = p;
    RefreshActive(false);
    RectTransform* container = Container();
    scrolled_.Invoke(*this, container ? container->AnchoredPosition() : Vector2{}, position_);
}

void RecyclingScrollList::OnRectTransformDimensionsChange() {
    if (initialized_) RefreshActive(false);
}

} // namespace engine
