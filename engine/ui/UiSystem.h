// UiSystem: the hidden per-application object that runs pointer events, selection and the layout pass.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Application;
class Canvas;
class Graphic;
class SceneObject;

/// One graphic under a screen point.
struct RaycastResult {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    /// Draw position among all graphics hit (higher is drawn later, so it is on top).
    int depth = 0;
};

/// Created on first use on a hidden object that survives scene loads. Each frame, in its update, it turns the
/// raw Input into pointer events; after all after-updates it lays out dirty canvases.
class UiSystem final : public Behaviour {
public:
    /// The system of the current scene runtime, created when missing.
    static UiSystem& Get();
    /// The system, or nullptr when none was created for the current runtime.
    static UiSystem* Find();

    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    /// Enabled root canvases of active objects, lowest sorting order first (ties: in order of enabling).
    std::vector<Canvas*> SortedRootCanvases() const;

    /// Everything under `screen`, topmost first: higher canvas sorting order first, then later drawn first.
    std::vector<RaycastResult> RaycastAll(Vector2 screen) const;

    // Pointer input, processed at once (the frame feeds these from Input; the UI probe calls them directly).
    void PointerPress(int pointerId, Vector2 screen);
    void PointerMove(int pointerId, Vector2 screen);
    void PointerRelease(int pointerId, Vector2 screen);
    void PointerScroll(Vector2 screen, Vector2 delta);
    /// The tracked state of a pointer (default state when unknown).
    const PointerEventData* Pointer(int pointerId) const;

    /// The selected object (the focused input field); selecting another deselects the old.
    SceneObject* Selected() const { return _selected.Get(); }
    void SetSelected(SceneObject* object);

    /// Lays out dirty canvases and fits root canvases to the screen.
    void UpdateCanvases();
    bool RebuildingLayout() const { return _rebuilding; }

    /// Seconds within which a second click on the same object counts as a double click.
    static constexpr double kDoubleClickTime = 0.3;
    /// Pixels a pressed pointer must move before a drag begins.
    static constexpr float kDragThreshold = 10;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    PointerEventData& State(int pointerId);
    void ProcessMove(PointerEventData& e, SceneObject* hit);
    void HandleEnterExit(PointerEventData& e, SceneObject* hit);
    void ProcessInput();

    std::vector<Ref<Canvas>> _canvases;
    std::map<int, PointerEventData> _pointers;
    Ref<SceneObject> _selected;
    bool _mouseWasDown = false;
    Vector2 _lastMouse{-1e9f, -1e9f};
    int _afterUpdateId = 0;
    Application* _app = nullptr;
    bool _rebuilding = false;
};

} // namespace engine
