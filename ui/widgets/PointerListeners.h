// PointerDownListener and PointerExitListener: relay their object's pointer-down and pointer-exit events.
#pragma once

#include "engine/ui/PointerEvents.h"
#include "engine/ui/Signal.h"
#include "engine/ui/UiBehaviour.h"

/// Invokes `onPointerDown` when a pointer goes down on its object; the event data is not passed on.
class PointerDownListener : public engine::UiBehaviour, public engine::IPointerDownHandler {
public:
    using VoidDelegate = engine::Signal<>;
    VoidDelegate onPointerDown;
    void OnPointerDown(engine::PointerEventData&) override { onPointerDown.Invoke(); }
};

/// Invokes `onPointerExit` when a pointer leaves its object.
class PointerExitListener : public engine::UiBehaviour, public engine::IPointerExitHandler {
public:
    using VoidDelegate = engine::Signal<>;
    VoidDelegate onPointerExit;
    void OnPointerExit(engine::PointerEventData&) override { onPointerExit.Invoke(); }
};
