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
float& Comp(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

float RubberDelta(float overStretching, float viewSize) {
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}
} // namespace

RectTransform* ScrollRect::ViewRect() const { return viewport_ ? viewport_.Get() : GetRectTransform(); }

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
    if (Scrollbar* old = hbar_.Get()) old->OnValueChanged().RemoveListener(hbarListener_);
    hbar_ = s;
    Ref<ScrollRect> self(this);
    if (s) hbarListener_ = s->OnValueChanged().AddListener([self](float v) { if (self) self->SetNormalizedAxis(v, 0); });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    if (Scrollbar* old = vbar_.Get()) old->OnValueChanged().RemoveListener(vbarListener_);
    vbar_ = s;
    Ref<ScrollRect> self(this);
    if (s) vbarListener_ = s->OnValueChanged().AddListener([self](float v) { if (self) self->SetNormalizedAxis(v, 1); });
}

engine::Rect ScrollRect::ViewBounds() const {
    RectTransform* view = ViewRect();
    return view ? view->GetRect() : engine::Rect{};
}

engine::Rect ScrollRect::ContentBounds() const {
    RectTransform* content = content_.Get();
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

float ScrollRect::HorizontalNormalizedPosition() const {
    engine::Rect c = ContentBounds(), v = ViewBounds();
    if (c.width <= v.width || c.width == v.width) return v.xMin() > c.xMin() ? 1.0f : 0.0f;
    return (v.xMin() - c.xMin()) / (c.width - v.width);
}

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
    RectTransform* content = content_.Get();
    if (!content || !std::isfinite(value)) return;
    engine::Rect c = ContentBounds(), v = ViewBounds();
    float contentSize = axis == 0 ? c.width : c.height;
    float viewSize = axis == 0 ? v.width : v.height;
    float contentMin = axis == 0 ? c.xMin() : c.yMin();
    float viewMin = axis == 0 ? v.xMin() : v.yMin();
    float hidden = contentSize - viewSize;
    float target = viewMin - value * hidden;
    Vector2 pos = content->AnchoredPosition();
    float delta = target - contentMin;
    if (std::fabs(delta) > 0.0001f) {
        Comp(pos, axis) += delta;
        SetContentAnchoredPosition(pos);
        velocity_ = {};
    }
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* content = content_.Get();
    if (!content) return;
    if (!horizontal_) p.x = content->AnchoredPosition().x;
    if (!vertical_) p.y = content->AnchoredPosition().y;
    if (p != content->AnchoredPosition()) content->SetAnchoredPosition(p);
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    Vector2 n = NormalizedPosition();
    UpdateScrollbars();
    if (n == lastNotified_) return;
    lastNotified_ = n;
    onValueChanged_.Invoke(n);
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movement_ == MovementType::UNRESTRICTED) return offset;
    engine::Rect c = ContentBounds(), v = ViewBounds();
    Vector2 cmin{c.xMin() + delta.x, c.yMin() + delta.y}, cmax{c.xMax() + delta.x, c.yMax() + delta.y};
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal_) || (axis == 1 && !vertical_)) continue;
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
    if (Scrollbar* h = hbar_.Get()) {
        h->SetSize(c.width > 0 ? std::clamp(v.width / c.width, 0.0f, 1.0f) : 1);
        h->SetValueWithoutNotify(HorizontalNormalizedPosition());
    }
    if (Scrollbar* s = vbar_.Get()) {
        s->SetSize(c.height > 0 ? std::clamp(v.height / c.height, 0.0f, 1.0f) : 1);
        s->SetValueWithoutNotify(VerticalNormalizedPosition());
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != 0) return;
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = ViewRect();
    if (e.button != 0 || !view || !content_) return;
    pointerStartLocal_ = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.pressPosition, e.pressEventCamera);
    contentStart_ = content_->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = ViewRect();
    if (!dragging_ || e.button != 0 || !view || !content_) return;
    Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, e.pressEventCamera);
    Vector2 position = contentStart_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - content_->AnchoredPosition());
    position += offset;
    if (movement_ == MovementType::ELASTIC) {
        engine::Rect v = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, v.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, v.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != 0) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content_) return;
    Vector2 delta = e.scrollDelta;
    delta.y *= -1;
    if (vertical_ && !horizontal_) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content_->AnchoredPosition() + delta * sensitivity_;
    if (movement_ == MovementType::CLAMPED) position += CalculateOffset(position - content_->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnAfterUpdate() {
    RectTransform* content = content_.Get();
    if (!content) return;
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    Vector2 position = content->AnchoredPosition();
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        for (int axis = 0; axis < 2; ++axis) {
            if (movement_ == MovementType::ELASTIC && Comp(offset, axis) != 0) {
                float speed = Comp(velocity_, axis);
                Comp(position, axis) = SmoothDamp(Comp(position, axis), Comp(position, axis) + Comp(offset, axis), speed, elasticity_, dt);
                if (std::fabs(speed) < 1) speed = 0;
                Comp(velocity_, axis) = speed;
            } else if (inertia_) {
                Comp(velocity_, axis) *= std::pow(deceleration_, dt);
                if (std::fabs(Comp(velocity_, axis)) < 1) Comp(velocity_, axis) = 0;
                Comp(position, axis) += Comp(velocity_, axis) * dt;
            } else {
                Comp(velocity_, axis) = 0;
            }
        }
        if (movement_ == MovementType::CLAMPED) position += CalculateOffset(position - content->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0) {
        Vector2 newVelocity = (content->AnchoredPosition() - prevPosition_) / dt;
        velocity_ = velocity_ + (newVelocity - velocity_) * std::min(1.0f, dt * 10);
    }
    prevPosition_ = content->AnchoredPosition();
    NotifyIfMoved();
}

} // namespace engine
