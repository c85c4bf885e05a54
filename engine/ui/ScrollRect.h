// ScrollRect: a viewport onto a larger content rectangle, moved by dragging, the wheel and inertia.
#pragma once

#include "engine/base/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Signal.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class Scrollbar;

/// The content moves inside the viewport (the object's own rectangle when none is set). Normalised positions:
/// 0 is the left / bottom end, 1 the right / top end.
class ScrollRect : public UiBehaviour, public IInitializePotentialDragHandler, public IBeginDragHandler,
                   public IDragHandler, public IEndDragHandler, public IScrollHandler {
public:
    enum class MovementType : uint8_t { UNRESTRICTED = 0, ELASTIC = 1, CLAMPED = 2 };

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* c) { _content = c; }
    RectTransform* Viewport() const { return _viewport.Get(); }
    void SetViewport(RectTransform* v) { _viewport = v; }
    /// The viewport, or the object's own rectangle.
    RectTransform* ViewRect() const;
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    MovementType GetMovementType() const { return _movement; }
    void SetMovementType(MovementType m) { _movement = m; }
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float e) { _elasticity = e; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    /// Fraction of the speed kept after one second.
    float DecelerationRate() const { return _deceleration; }
    void SetDecelerationRate(float r) { _deceleration = r; }
    float ScrollSensitivity() const { return _sensitivity; }
    void SetScrollSensitivity(float s) { _sensitivity = s; }
    Scrollbar* HorizontalScrollbar() const { return _hbar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* s);
    Scrollbar* VerticalScrollbar() const { return _vbar.Get(); }
    void SetVerticalScrollbar(Scrollbar* s);

    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    bool Dragging() const { return _dragging; }

    Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 p);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }
    /// Raised with the normalised position whenever the content moved.
    Signal<Vector2>& OnValueChanged() { return _onValueChanged; }

    /// Content and viewport bounds in the viewport's local space.
    engine::Rect ContentBounds() const;
    engine::Rect ViewBounds() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void OnAfterUpdate() override;
    bool WantsFrameCalls() const override { return true; }

private:
    void SetNormalizedAxis(float value, int axis);
    void SetContentAnchoredPosition(Vector2 p);
    Vector2 CalculateOffset(Vector2 delta) const;
    void UpdateScrollbars();
    void NotifyIfMoved();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true, _vertical = true;
    MovementType _movement = MovementType::ELASTIC;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _deceleration = 0.135f;
    float _sensitivity = 1;
    Ref<Scrollbar> _hbar, _vbar;
    int _hbarListener = 0, _vbarListener = 0;
    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStartLocal;
    Vector2 _contentStart;
    Vector2 _prevPosition;
    Vector2 _lastNotified{-1e9f, -1e9f};
    Signal<Vector2> _onValueChanged;
};

} // namespace engine
