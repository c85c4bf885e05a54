// Scroll view motion: drag with rubber banding, inertia, clamping, wheel, scrollbars.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
float Get(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
// Writable counterpart of Get; axis 0 is x and any other value is y, which lets the motion code
// loop over both axes.
float& Comp(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Shrinks an overshoot so that the pull stiffens with distance and never reaches `viewSize`. An
// overshoot of 100 in a view of 1000 gives about 52. The result keeps the sign of the input.
float RubberDelta(float overStretching, float viewSize) {
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// Spring-like approach to `target` that does not oscillate. `velocity` is read and updated, so the
// caller must carry it from frame to frame, and `dt` must be above 0 because of the division
// below.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or passed the target from either side; it then lands exactly
    // there with zero velocity.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}
} // namespace

RectTransform* ScrollRect::ViewRect() const { return _viewport ? _viewport.Get() : GetRectTransform(); }

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
    if (Scrollbar* old = _hbar.Get()) old->OnValueChanged().RemoveListener(_hbarListener);
    _hbar = s;
    // The listener holds a Ref and checks it, since the scrollbar may outlive this object. The old
    // bar's listener was removed above, so a replaced bar no longer moves the content.
    Ref<ScrollRect> self(this);
    if (s) _hbarListener = s->OnValueChanged().AddListener([self](float v) { if (self) self->SetNormalizedAxis(v, 0); });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    if (Scrollbar* old = _vbar.Get()) old->OnValueChanged().RemoveListener(_vbarListener);
    _vbar = s;
    Ref<ScrollRect> self(this);
    if (s) _vbarListener = s->OnValueChanged().AddListener([self](float v) { if (self) self->SetNormalizedAxis(v, 1); });
}

engine::Rect ScrollRect::ViewBounds() const {
    RectTransform* view = ViewRect();
    return view ? view->GetRect() : engine::Rect{};
}

// Measures the content in the view's local space, so it compares directly with ViewBounds. Taking
// the extremes of all four corners also covers scaled or rotated content. The rect is empty when
// either transform is absent.
engine::Rect ScrollRect::ContentBounds() const {
    RectTransform* content = _content.Get();
    RectTransform* view = ViewRect();
    if (!content || !view) return {};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vector3 c : content->GetWorldCorners()) {
        Vector3 l = view->InverseTransformPoint(c);
        minX = std::min(minX, l.x);
        minY = std::min(minY, l.y);
        maxX = std::max(maxX, l.x);
        maxY = std::max(maxY, l.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// 0 shows the left end and 1 the right. With content 300 wide starting at -50 and a view of 100
// starting at 0, the result is 50 / 200 = 0.25. Content that fits has no range to divide by, so it
// reports just 0 or 1.
float ScrollRect::HorizontalNormalizedPosition() const {
    engine::Rect c = ContentBounds(), v = ViewBounds();
    if (c.width <= v.width || c.width == v.width) return v.xMin() > c.xMin() ? 1.0f : 0.0f;
    return (v.xMin() - c.xMin()) / (c.width - v.width);
}

// 0 shows the bottom and 1 the top, because the distance is measured from the lower edges.
float ScrollRect::VerticalNormalizedPosition() const {
    engine::Rect c = ContentBounds(), v = ViewBounds();
    if (c.height <= v.height) return v.yMin() > c.yMin() ? 1.0f : 0.0f;
    return (v.yMin() - c.yMin()) / (c.height - v.height);
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* content = _content.Get();
    if (!content || !std::isfinite(value)) return;
    engine::Rect c = ContentBounds(), v = ViewBounds();
    float contentSize = axis == 0 ? c.width : c.height;
    float viewSize = axis == 0 ? v.width : v.height;
    float contentMin = axis == 0 ? c.xMin() : c.yMin();
    float viewMin = axis == 0 ? v.xMin() : v.yMin();
    float hidden = contentSize - viewSize;
    // Solves the normalized position formula for the content's near edge: 0.25 with 200 hidden and
    // the view at 0 gives -50. `value` is not clamped, so values outside 0..1 go past the ends.
    float target = viewMin - value * hidden;
    Vector2 pos = content->AnchoredPosition();
    float delta = target - contentMin;
    if (std::fabs(delta) > 0.0001f) {
        Comp(pos, axis) += delta;
        SetContentAnchoredPosition(pos);
        // Stops any glide, which would otherwise carry the content off the requested position.
        _velocity = {};
    }
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* content = _content.Get();
    if (!content) return;
    // A disabled axis keeps its current coordinate whatever the caller asked for.
    if (!_horizontal) p.x = content->AnchoredPosition().x;
    if (!_vertical) p.y = content->AnchoredPosition().y;
    if (p != content->AnchoredPosition()) content->SetAnchoredPosition(p);
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    Vector2 n = NormalizedPosition();
    UpdateScrollbars();
    if (n == _lastNotified) return;
    // Stored before the call so that a listener which leads back here at the same position does
    // not trigger another notification.
    _lastNotified = n;
    _onValueChanged.Invoke(n);
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movement == MovementType::UNRESTRICTED) return offset;
    engine::Rect c = ContentBounds(), v = ViewBounds();
    Vector2 cmin{c.xMin() + delta.x, c.yMin() + delta.y}, cmax{c.xMax() + delta.x, c.yMax() + delta.y};
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !_horizontal) || (axis == 1 && !_vertical)) continue;
        float vmin = axis == 0 ? v.xMin() : v.yMin(), vmax = axis == 0 ? v.xMax() : v.yMax();
        float lo = Get(cmin, axis), hi = Get(cmax, axis);
        // Content smaller than the view keeps its far (top/left) edge at the view's.
        if (hi - lo < vmax - vmin) {
            if (axis == 1) Comp(offset, axis) = vmax - hi;
            else Comp(offset, axis) = vmin - lo;
            continue;
        }
        if (lo > vmin) Comp(offset, axis) = vmin - lo;
        else if (hi < vmax) Comp(offset, axis) = vmax - hi;
    }
    return offset;
}

void ScrollRect::UpdateScrollbars() {
    engine::Rect c = ContentBounds(), v = ViewBounds();
    if (Scrollbar* h = _hbar.Get()) {
        h->SetSize(c.width > 0 ? std::clamp(v.width / c.width, 0.0f, 1.0f) : 1);
        // Setting the value without notifying keeps the bar from calling back into
        // SetNormalizedAxis.
        h->SetValueWithoutNotify(HorizontalNormalizedPosition());
    }
    if (Scrollbar* s = _vbar.Get()) {
        s->SetSize(c.height > 0 ? std::clamp(v.height / c.height, 0.0f, 1.0f) : 1);
        s->SetValueWithoutNotify(VerticalNormalizedPosition());
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != 0) return;
    // Pressing the content halts a glide even if no drag follows.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = ViewRect();
    if (e.button != 0 || !view || !_content) return;
    // Starts from where the pointer went down, so travel made before the drag was recognised is
    // included.
    _pointerStartLocal = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.pressPosition, e.pressEventCamera);
    _contentStart = _content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = ViewRect();
    if (!_dragging || e.button != 0 || !view || !_content) return;
    Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, e.pressEventCamera);
    // Computed from the start of the drag rather than the last event, so errors do not build up
    // and the content stays with the pointer after returning from an edge.
    Vector2 position = _contentStart + (local - _pointerStartLocal);
    Vector2 offset = CalculateOffset(position - _content->AnchoredPosition());
    position += offset;
    if (_movement == MovementType::ELASTIC) {
        engine::Rect v = ViewBounds();
        // The position is already back at the edge here, and this lets part of the overshoot in
        // again. Pulled 100 past the edge of a 1000 view, `offset` is -100 and the content ends
        // about 52 past it.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, v.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, v.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != 0) return;
    // The velocity is kept, so OnAfterUpdate can carry on with inertia.
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!_content) return;
    Vector2 delta = e.scrollDelta;
    delta.y *= -1;
    if (_vertical && !_horizontal) {
        // With one axis enabled, the stronger wheel component drives it, so a sideways wheel still
        // scrolls a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (_horizontal && !_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = _content->AnchoredPosition() + delta * _sensitivity;
    // Only clamped movement is corrected at once; an elastic overshoot is pulled back by
    // OnAfterUpdate.
    if (_movement == MovementType::CLAMPED) position += CalculateOffset(position - _content->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnAfterUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    // Unscaled time keeps scrolling independent of the game's time scale.
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    Vector2 position = content->AnchoredPosition();
    if (!_dragging && dt > 0 && (offset != Vector2{} || _velocity != Vector2{})) {
        for (int axis = 0; axis < 2; ++axis) {
            if (_movement == MovementType::ELASTIC && Comp(offset, axis) != 0) {
                float speed = Comp(_velocity, axis);
                Comp(position, axis) = SmoothDamp(Comp(position, axis), Comp(position, axis) + Comp(offset, axis), speed, _elasticity, dt);
                // Speeds under 1 are cut to 0 so that the motion comes to rest instead of fading
                // endlessly.
                if (std::fabs(speed) < 1) speed = 0;
                Comp(_velocity, axis) = speed;
            } else if (_inertia) {
                // Raising to the power of `dt` makes the slowdown independent of frame rate: with
                // a `_deceleration` of 0.25, a quarter of the speed is left after one second.
                Comp(_velocity, axis) *= std::pow(_deceleration, dt);
                if (std::fabs(Comp(_velocity, axis)) < 1) Comp(_velocity, axis) = 0;
                Comp(position, axis) += Comp(_velocity, axis) * dt;
            } else {
                Comp(_velocity, axis) = 0;
            }
        }
        if (_movement == MovementType::CLAMPED) position += CalculateOffset(position - content->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (_dragging && _inertia && dt > 0) {
        Vector2 newVelocity = (content->AnchoredPosition() - _prevPosition) / dt;
        // Blends towards the measured speed to even out jitter: a frame of 0.02 s moves 20% of the
        // way, and one of 0.1 s or more takes the new value whole.
        _velocity = _velocity + (newVelocity - _velocity) * std::min(1.0f, dt * 10);
    }
    // Recorded after any motion above, so the next frame measures only what has moved since.
    _prevPosition = content->AnchoredPosition();
    // Also reports changes made outside this class, such as a resized content or view.
    NotifyIfMoved();
}

} // namespace engine
