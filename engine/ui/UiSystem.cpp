// The UI frame: pointer input to events, selection, raycasts and the layout pass.
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventExecution.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

/// The UI state of one run, kept by the Application.
struct UiState {
    Ref<UiSystem> system;
    // Starts true, so the first UpdateCanvases lays everything out even if nothing was marked.
    bool layoutDirty = true;
    // While this is true MarkLayoutDirty drops its marks, so the changes a rebuild makes do not
    // ask for another rebuild.
    bool rebuilding = false;
};

/// Without an Application there is no UI to lay out, so dirty marks have nowhere to go.
UiState* FindUiState() { return Application::HasCurrent() ? &ApplicationStore<UiState>() : nullptr; }

struct HitWalk {
    Vector2 screen;
    const ICameraProjection* camera;
    Canvas* canvas;
    std::vector<RaycastResult>* out;
    // Counts the graphics tested so far, whether hit or missed, so it follows the draw order.
    int depth = 0;
};

// Visits parents before children, in the order the drawing uses, so a greater depth means drawn
// later. The raycastsAllowed flag is passed by value: a change made here reaches this object and
// its subtree but not its siblings.
void WalkHits(SceneObject& o, HitWalk& w, bool raycastsAllowed, bool top) {
    if (!o.ActiveInHierarchy()) return;
    if (!top) {
        if (auto* nested = o.GetComponent<Canvas>()) {
            if (nested->IsRootCanvas()) return; // hit-tested as a root of its own
            if (!nested->Enabled()) return;
        }
    }
    if (auto* group = o.GetComponent<CanvasGroup>(); group && group->IsActiveAndEnabled()) {
        // This test comes first, so a group that ignores its parents and does not block raycasts
        // still ends with false.
        if (group->IgnoreParentGroups()) raycastsAllowed = true;
        if (!group->BlocksRaycasts()) raycastsAllowed = false;
    }
    auto* rt = o.GetComponent<RectTransform>();
    if (auto* soft = o.GetComponent<SoftMask>(); soft && soft->IsActiveAndEnabled() && soft->ClearRect()) {
        if (RectTransformUtility::RectangleContainsScreenPoint(*soft->ClearRect(), w.screen, w.camera)) {
            // Pointers pass through the clear area. The walk goes on all the same, because a group
            // below that ignores its parents can allow raycasts again.
            raycastsAllowed = false;
        }
    }
    if (raycastsAllowed) {
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            auto* g = dynamic_cast<Graphic*>(o.ComponentAt(i));
            if (!g || !g->IsActiveAndEnabled() || !g->RaycastTarget()) continue;
            if (g->Raycast(w.screen, w.camera)) {
                w.out->push_back({g, &o, w.canvas, w.canvas->SortingOrder(), w.depth});
            }
            ++w.depth;
        }
    }
    bool clipsChildren = false;
    if (rt) {
        auto* mask = o.GetComponent<Mask>();
        auto* rectMask = o.GetComponent<RectMask>();
        clipsChildren = (mask && mask->IsActiveAndEnabled()) || (rectMask && rectMask->IsActiveAndEnabled());
        // Outside the clip the whole subtree is skipped. The object's own graphics were tested
        // above, as a mask clips its children and not itself.
        if (clipsChildren && !RectTransformUtility::RectangleContainsScreenPoint(*rt, w.screen, w.camera)) return;
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) WalkHits(*o.Child(i), w, raycastsAllowed, false);
}
} // namespace

namespace ui {
void MarkLayoutDirty() {
    if (UiState* state = FindUiState(); state && !state->rebuilding) state->layoutDirty = true;
}
bool LayoutDirty() {
    UiState* state = FindUiState();
    return !state || state->layoutDirty;
}
bool IsRebuildingLayout() {
    UiState* state = FindUiState();
    return state && state->rebuilding;
}
} // namespace ui

// Creates the system when the stored reference is empty. Find creates nothing and returns null
// when there is no Application or no system.
UiSystem& UiSystem::Get() {
    UiState& state = ApplicationStore<UiState>();
    if (UiSystem* s = state.system.Get()) return *s;
    SceneObject* o = SceneObject::Create("UiSystem");
    o->SetHiddenInTree(true);
    DontDestroyOnLoad(o);
    state.system = o->AddComponent<UiSystem>();
    return *state.system.Get();
}

UiSystem* UiSystem::Find() {
    UiState* state = FindUiState();
    return state ? state->system.Get() : nullptr;
}

void UiSystem::OnEnable() {
    if (!Application::HasCurrent()) return;
    Application* app = &Application::Current();
    // The callback holds a Ref and not `this`, so it finds null if the system is gone by the time
    // it runs.
    Ref<UiSystem> self(this);
    _afterUpdateId = app->AddAfterUpdateCallback([self] {
        if (UiSystem* s = self.Get()) s->UpdateCanvases();
        // Typing nobody took this frame is dropped, so it cannot reach a field focused later.
        Input::TakeUiText();
        Input::TakeUiKeys();
    });
    // Remembered so that OnDisable removes the callback from the Application it was added to,
    // whichever one is current by then.
    _app = app;
}

void UiSystem::OnDisable() {
    if (_app && _afterUpdateId) _app->RemoveAfterUpdateCallback(_afterUpdateId);
    _afterUpdateId = 0;
    _app = nullptr;
}

// A canvas is listed once, and new ones go to the end. SortedRootCanvases relies on this order for
// canvases with equal sorting order.
void UiSystem::RegisterCanvas(Canvas* canvas) {
    for (auto& c : _canvases) {
        if (c.Get() == canvas) return;
    }
    _canvases.emplace_back(canvas);
    ui::MarkLayoutDirty();
}

void UiSystem::UnregisterCanvas(Canvas* canvas) {
    // Also sweeps out entries whose canvas no longer exists.
    std::erase_if(_canvases, [canvas](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
    ui::MarkLayoutDirty();
}

std::vector<Canvas*> UiSystem::SortedRootCanvases() const {
    std::vector<Canvas*> roots;
    for (auto& ref : _canvases) {
        Canvas* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        // A canvas under a disabled canvas component is hidden with it.
        bool hidden = false;
        for (SceneObject* p = c->Owner().Parent(); p && !hidden; p = p->Parent()) {
            if (auto* above = p->GetComponent<Canvas>(); above && !above->Enabled()) hidden = true;
        }
        if (!hidden) roots.push_back(c);
    }
    // The sort must be stable, or canvases with equal sorting order could change places between
    // calls.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return roots;
}

// Collects the hits of each root canvas that has an active raycaster. Depth runs on from one
// canvas to the next: if the first tests three graphics they take 0 to 2 and the next canvas
// starts at 3, so at equal sorting order the later canvas wins.
std::vector<RaycastResult> UiSystem::RaycastAll(Vector2 screen) const {
    std::vector<RaycastResult> all;
    auto roots = SortedRootCanvases();
    int base = 0;
    for (Canvas* c : roots) {
        if (!c->GetComponent<GraphicRaycaster>() || !c->GetComponent<GraphicRaycaster>()->IsActiveAndEnabled()) continue;
        HitWalk w{screen, c->ProjectionForDrawing(), c, &all, base};
        // The walk starts at the canvas and never looks above it, so groups higher up have to be
        // accounted for here.
        bool allowed = CanvasGroup::AllowsRaycasts(c->Owner());
        WalkHits(c->Owner(), w, allowed, true);
        base = w.depth;
    }
    // Later canvases in the sorted list and later graphics are drawn on top.
    std::stable_sort(all.begin(), all.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return all;
}

// Makes the entry on first use. Map entries do not move when others are added, so the reference
// stays valid while handlers bring in further pointers.
PointerEventData& UiSystem::State(int pointerId) {
    auto [it, inserted] = _pointers.try_emplace(pointerId);
    if (inserted) it->second.pointerId = pointerId;
    return it->second;
}

const PointerEventData* UiSystem::Pointer(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

void UiSystem::SetSelected(SceneObject* object) {
    if (_selected.Get() == object) return;
    if (SceneObject* old = _selected.Get()) {
        // Emptied before OnDeselect runs, so the handler sees no selection, and clearing it again
        // from there returns at once.
        _selected.Reset();
        ui::ExecuteOn<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); }, "OnDeselect");
    }
    _selected = object;
    if (object) ui::ExecuteOn<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); }, "OnSelect");
}

// Moves the pointer from the old object to `hit`, which may be null. If it goes from C, inside B
// inside A, to D inside A, then C and B get exits, D gets an enter and A gets nothing.
void UiSystem::HandleEnterExit(PointerEventData& e, SceneObject* hit) {
    SceneObject* old = e.pointerEnter.Get();
    if (old == hit) return;
    // The nearest object that contains both keeps the pointer; exits go below it on the old side, enters on the new.
    SceneObject* common = nullptr;
    for (SceneObject* a = old; a && !common; a = a->Parent()) {
        for (SceneObject* b = hit; b; b = b->Parent()) {
            if (a == b) {
                common = a;
                break;
            }
        }
    }
    // The whole chain is gathered as Refs before any handler runs, since a handler may destroy or
    // move objects that are still to be told.
    std::vector<Ref<SceneObject>> exits;
    for (SceneObject* a = old; a && a != common; a = a->Parent()) exits.emplace_back(a);
    for (auto& x : exits) {
        if (SceneObject* o = x.Get()) ui::ExecuteOn<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); }, "OnPointerExit");
    }
    // Changed between the two rounds: exit handlers still see the old object here, enter handlers
    // the new one.
    e.pointerEnter = hit;
    std::vector<Ref<SceneObject>> enters;
    for (SceneObject* b = hit; b && b != common; b = b->Parent()) enters.emplace_back(b);
    for (auto& x : enters) {
        if (SceneObject* o = x.Get()) ui::ExecuteOn<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); }, "OnPointerEnter");
    }
}

namespace {
// Writes `camera` only when something was hit, so the caller has to set it beforehand.
SceneObject* TopHit(const UiSystem& system, Vector2 screen, const ICameraProjection** camera) {
    auto hits = system.RaycastAll(screen);
    if (hits.empty()) return nullptr;
    if (camera) *camera = hits.front().canvas->ProjectionForDrawing();
    return hits.front().object;
}
} // namespace

// Fills in the pointer's state before any handler runs, then sends enter and exit, selection,
// pointer down and the potential drag, in that order. The press and drag targets chosen here are
// what later moves and the release act on.
void UiSystem::PointerPress(int pointerId, Vector2 screen) {
    PointerEventData& e = State(pointerId);
    const ICameraProjection* camera = nullptr;
    SceneObject* hit = TopHit(*this, screen, &camera);
    e.delta = screen - e.position;
    e.position = screen;
    e.pressPosition = screen;
    e.pointerCurrentRaycast = hit;
    e.pressEventCamera = camera;
    e.eligibleForClick = true;
    e.dragging = false;
    e.used = false;
    HandleEnterExit(e, hit);

    // Pressing somewhere else takes the selection away from the selected field.
    SceneObject* selectable = ui::GetEventHandler<ISelectHandler>(hit);
    if (selectable != _selected.Get()) SetSelected(selectable);

    SceneObject* press = ui::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); }, "OnPointerDown");
    // An object that handles clicks but not pointer down still becomes the press target, and so
    // can be clicked.
    if (!press) press = ui::GetEventHandler<IPointerClickHandler>(hit);
    double now = Application::HasCurrent() ? Time::RealtimeSinceStartup() : 0;
    // Time is measured from press to press. Presses on one object at 1.0, 1.2 and 1.6 seconds give
    // counts 1, 2 and 1, as the last gap of 0.4 is over the limit. The previous target comes from
    // PointerRelease.
    if (press && press == e.lastPress.Get() && now - e.clickTime < kDoubleClickTime) {
        ++e.clickCount;
    } else {
        e.clickCount = 1;
    }
    e.clickTime = now;
    e.pointerPress = press;
    e.rawPointerPress = hit;
    e.pointerDrag = ui::GetEventHandler<IDragHandler>(hit);
    if (SceneObject* drag = e.pointerDrag.Get()) {
        ui::ExecuteOn<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); }, "OnInitializePotentialDrag");
    }
}

// Sends enter and exit, then drives the drag, if the press found a drag handler. The move that
// starts a drag sends both OnBeginDrag and OnDrag.
void UiSystem::ProcessMove(PointerEventData& e, SceneObject* hit) {
    HandleEnterExit(e, hit);
    SceneObject* drag = e.pointerDrag.Get();
    if (!drag) return;
    if (!e.dragging) {
        // Measured straight from the press point, not along the path: 6 right and 6 down is about
        // 8.5 and still no drag, 8 and 8 is about 11.3 and starts one.
        float moved = (e.position - e.pressPosition).Length();
        if (e.useDragThreshold && moved < kDragThreshold) return;
        e.dragging = true;
        ui::ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); }, "OnBeginDrag");
        // A drag that another object took cancels the press: it will not click.
        if (SceneObject* press = e.pointerPress.Get(); press && press != drag) {
            ui::ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); }, "OnPointerUp");
            e.eligibleForClick = false;
            e.pointerPress.Reset();
        }
    }
    // Read again, because OnBeginDrag may have destroyed the object or cleared the drag.
    if (SceneObject* d = e.pointerDrag.Get()) ui::ExecuteOn<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(e); }, "OnDrag");
}

void UiSystem::PointerMove(int pointerId, Vector2 screen) {
    PointerEventData& e = State(pointerId);
    e.delta = screen - e.position;
    // A pointer that neither moved nor holds anything needs no raycast. While a press or drag is
    // held the move is processed even when the delta is zero.
    if (e.delta.x == 0 && e.delta.y == 0 && !e.pointerPress && !e.pointerDrag) return;
    e.position = screen;
    SceneObject* hit = TopHit(*this, screen, nullptr);
    e.pointerCurrentRaycast = hit;
    ProcessMove(e, hit);
}

// Ends a press in a fixed order: a last move if the position changed, then pointer up, click and
// end of drag. The state is cleared only afterwards, so the handlers can still read it.
void UiSystem::PointerRelease(int pointerId, Vector2 screen) {
    PointerEventData& e = State(pointerId);
    e.delta = screen - e.position;
    e.position = screen;
    SceneObject* hit = TopHit(*this, screen, nullptr);
    e.pointerCurrentRaycast = hit;
    if (e.delta.x != 0 || e.delta.y != 0) ProcessMove(e, hit);

    // Read after ProcessMove, which clears the press when another object takes the drag.
    SceneObject* press = e.pointerPress.Get();
    if (press) ui::ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); }, "OnPointerUp");
    // A click needs the release to lead to the same handler as the press. Sliding off to another
    // button before letting go sends pointer up but no click.
    SceneObject* clickHandler = ui::GetEventHandler<IPointerClickHandler>(hit);
    if (press && press == clickHandler && e.eligibleForClick) {
        ui::ExecuteOn<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); }, "OnPointerClick");
    }
    if (e.dragging) {
        if (SceneObject* d = e.pointerDrag.Get()) ui::ExecuteOn<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(e); }, "OnEndDrag");
    }
    // Null when a drag took the press away, so the next press starts again at a count of one.
    e.lastPress = press;
    e.pointerPress.Reset();
    e.rawPointerPress.Reset();
    e.pointerDrag.Reset();
    e.dragging = false;
    e.eligibleForClick = false;
    // A finger that lifts leaves whatever it was over.
    if (pointerId >= 0) HandleEnterExit(e, nullptr);
}

void UiSystem::PointerScroll(Vector2 screen, Vector2 delta) {
    // Scrolling belongs to the mouse pointer, whose id is -1.
    PointerEventData& e = State(-1);
    e.position = screen;
    e.scrollDelta = delta;
    SceneObject* hit = TopHit(*this, screen, nullptr);
    ui::ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(e); }, "OnScroll");
    // The scroll amount holds only while the handlers run, so later events of this pointer do not
    // carry it.
    e.scrollDelta = {};
}

// Touches come first: while there are any, the mouse is not read. Otherwise the recorded button
// edges are replayed, then the current level and position are compared with what the replay left.
void UiSystem::ProcessInput() {
    int touches = Input::TouchCount();
    if (touches > 0) {
        for (int i = 0; i < touches; ++i) {
            Touch t = Input::GetTouch(i);
            switch (t.phase) {
            case TouchPhase::BEGAN: PointerPress(t.fingerId, t.position); break;
            case TouchPhase::MOVED: PointerMove(t.fingerId, t.position); break;
            case TouchPhase::STATIONARY: break;
            case TouchPhase::ENDED:
            case TouchPhase::CANCELED:
                // Releases only a touch whose press is still open. PointerPress sets
                // eligibleForClick even over empty space, and PointerRelease clears all three, so
                // a second end for the same finger does nothing.
                if (auto* p = Pointer(t.fingerId); p && (p->pointerPress || p->pointerDrag || p->eligibleForClick)) {
                    PointerRelease(t.fingerId, t.position);
                }
                break;
            }
        }
        return;
    }
    Vector2 mouse = Input::MousePosition();
    // Every edge of the left button since the last frame, where it happened: a click shorter than a frame
    // still presses and releases.
    for (const MouseEdge& edge : Input::TakeUiMouseEdges()) {
        // Only the left button counts, and an edge that repeats the known state is skipped, so
        // presses and releases alternate.
        if (edge.button != 0 || edge.down == _mouseWasDown) continue;
        if (edge.down) {
            PointerPress(-1, edge.position);
        } else {
            PointerRelease(-1, edge.position);
        }
        _mouseWasDown = edge.down;
        // Keeps the place of the last edge, so if the mouse has gone further since, the check
        // below sends a move for the rest.
        _lastMouse = edge.position;
    }
    const bool down = Input::GetMouseButton(0);
    if (down != _mouseWasDown) {
        // The level changed without an edge on record (the queue was full): follow the level.
        if (down) {
            PointerPress(-1, mouse);
        } else {
            PointerRelease(-1, mouse);
        }
    } else if (mouse.x != _lastMouse.x || mouse.y != _lastMouse.y) {
        PointerMove(-1, mouse);
    }
    _mouseWasDown = down;
    _lastMouse = mouse;
    Vector2 scroll = Input::MouseScrollDelta();
    if (scroll.x != 0 || scroll.y != 0) PointerScroll(mouse, scroll);
}

void UiSystem::OnUpdate() { ProcessInput(); }

// Runs after the updates and again from BuildDrawList. When nothing is dirty it returns before any
// layout, so the second call costs little.
void UiSystem::UpdateCanvases() {
    UiState& state = ApplicationStore<UiState>();
    for (auto& ref : _canvases) {
        // A root that took a new screen size lays its whole tree out again, even if the change was made while
        // a rebuild was running (when dirty marks are not taken).
        if (Canvas* c = ref.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas() && c->UpdateRootRect())
            state.layoutDirty = true;
    }
    if (!state.layoutDirty) return;
    // Set before the layout starts and cleared after it, so that marks made by the rebuild itself
    // are dropped.
    state.rebuilding = true;
    _rebuilding = true;
    Log::Guarded("UI layout", [&] {
        for (Canvas* c : SortedRootCanvases()) LayoutRebuilder::RebuildTree(c->Owner());
    });
    state.rebuilding = false;
    _rebuilding = false;
    state.layoutDirty = false;
}

} // namespace engine
