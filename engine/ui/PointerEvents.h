// Pointer event data and the handler interfaces components implement to hear pointer events.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace engine {

class SceneObject;
class ICameraProjection;

/// One pointer (the mouse, id -1, or a finger by its id) as the event system tracks it. Positions are screen
/// pixels, origin bottom-left, y up.
struct PointerEventData {
    int pointerId = -1;
    int button = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    /// Clicks in a row on the same object, each within the double-click time of the last.
    int clickCount = 0;
    double clickTime = -1000;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    /// The object under the pointer at the last raycast (the graphic's object), or null.
    Ref<SceneObject> pointerCurrentRaycast;
    Ref<SceneObject> pointerEnter;
    /// The object that took the press (its down handler), or the click handler under the press.
    Ref<SceneObject> pointerPress;
    /// The graphic's object under the press, whether or not anything handled it.
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> lastPress;
    Ref<SceneObject> pointerDrag;
    /// The camera of the canvas that was hit (nullptr for screen space).
    const ICameraProjection* pressEventCamera = nullptr;
    /// A handler may mark the event used; informational.
    bool used = false;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
/// Selection: the selected object receives typed text (input fields).
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

} // namespace engine
