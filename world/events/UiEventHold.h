// UiEventHold: the screens' events a world tick raises, held until the tick's systems are done and then raised in the
// order they came.
#pragma once

#include <cstddef>

#include "world/ecs/GameEvent.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/InplaceFunction.h"

/// While one lives (the world driver makes one around a tick's systems), the UI events the rules raise wait; when the
/// outermost goes, they reach their observers in the order raised, each with the values it was raised with, before
/// anything else of the frame (the drawing above all) happens. Outside a hold they reach them at once. The held
/// events belong to the current Application. Main thread only.
class UiEventHold {
public:
    UiEventHold();
    UiEventHold(const UiEventHold&) = delete;
    UiEventHold& operator=(const UiEventHold&) = delete;
    /// The outermost hold raises what it held.
    ~UiEventHold();

    /// One raise held to the end of the hold; the callable raises it (it fits the inline store).
    using Raise = InplaceFunction<void(), 112>;
    /// Whether a hold lives now.
    static bool Holding();
    /// Keeps `raise` for the end of the hold.
    static void Keep(Raise raise);
};

/// Base of the UI events: a raise during a hold is kept (with a copy of the values) when anyone observes the event.
/// E defines `Values` (its payload), `Get()` and `Set(const Values&)`.
template <class E>
class UiWorldEvent : public GameEvent<E> {
public:
    void Notify() override {
        if (this->ObserverCount() != 0 && UiEventHold::Holding()) {
            UiEventHold::Keep([values = static_cast<E&>(*this).Get()] {
                E& event = GameEventManager::Instance().GetGameEvent<E>();
                event.Set(values);
                event.Notify();
            });
            return;
        }
        GameEvent<E>::Notify();
    }
};

#define UI_EVENT_VALUE_FIELD(Type, Name) Type Name{};
#define UI_EVENT_VALUE_GET(Type, Name) Name,
#define UI_EVENT_VALUE_SET(Type, Name) Name = values.Name;
/// The payload of a UI event class, for a held raise: `Values`, `Get()` and `Set(values)`.
#define UI_EVENT_VALUES(FIELDS)                         \
    struct Values {                                     \
        FIELDS(UI_EVENT_VALUE_FIELD)                    \
    };                                                  \
    Values Get() const { return {FIELDS(UI_EVENT_VALUE_GET)}; } \
    void Set(const Values& values) { FIELDS(UI_EVENT_VALUE_SET) }
/// A UI event class with its payload fields, chained setters and held raises (see GAME_EVENT_CLASS).
#define UI_EVENT_CLASS(EventName, FIELDS)                \
    class EventName : public UiWorldEvent<EventName> {   \
    public:                                              \
        using Self = EventName;                          \
        FIELDS(GAME_EVENT_FIELD)                         \
        UI_EVENT_VALUES(FIELDS)                          \
    };
