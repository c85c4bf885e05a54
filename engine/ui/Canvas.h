// Canvas, CanvasScaler, CanvasGroup and GraphicRaycaster: the roots of UI drawing and hit testing.
#pragma once

#include "engine/base/Math.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class ICameraProjection;
class SceneObject;

/// A root of UI drawing. Root canvases are drawn lowest sorting order first; a nested canvas with
/// override sorting is drawn as a root of its own. Disabling the component hides its subtree.
class Canvas final : public UiBehaviour {
public:
    enum class RenderMode : uint8_t { SCREEN_SPACE_OVERLAY = 0, SCREEN_SPACE_CAMERA = 1, WORLD_SPACE = 2 };

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool on) { _overrideSorting = on; }
    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    /// The camera of a world-space canvas (not owned); nullptr maps world to screen one to one.
    const ICameraProjection* WorldCamera() const { return _camera; }
    void SetWorldCamera(const ICameraProjection* camera) { _camera = camera; }
    /// Canvas units -> screen pixels of a screen-space root canvas (1 for world space).
    float ScaleFactor() const { return _scaleFactor; }
    /// Drawn as a root (no canvas above, or override sorting).
    bool IsRootCanvas() const;
    /// The root canvas this one draws into.
    Canvas* RootCanvas();
    /// The camera used to map this canvas's world space to the screen (nullptr for screen space).
    const ICameraProjection* ProjectionForDrawing() const;

    /// Fits a screen-space root canvas to the screen (its rectangle is the screen in canvas units); true when
    /// its size or scale changed.
    bool UpdateRootRect();
    /// Rebuilds every dirty layout now (what the frame does before drawing).
    static void ForceUpdateCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    RenderMode _renderMode = RenderMode::SCREEN_SPACE_OVERLAY;
    const ICameraProjection* _camera = nullptr;
    float _scaleFactor = 1;
};

/// Scales a root canvas with the screen.
class CanvasScaler final : public UiBehaviour {
public:
    enum class ScaleMode : uint8_t { CONSTANT_PIXEL_SIZE = 0, SCALE_WITH_SCREEN_SIZE = 1, CONSTANT_PHYSICAL_SIZE = 2 };
    enum class ScreenMatchMode : uint8_t { MATCH_WIDTH_OR_HEIGHT = 0, EXPAND = 1, SHRINK = 2 };

    ScaleMode UiScaleMode() const { return _mode; }
    void SetUiScaleMode(ScaleMode m) { _mode = m; ui::MarkLayoutDirty(); }
    Vector2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vector2 r);
    ScreenMatchMode GetScreenMatchMode() const { return _match; }
    void SetScreenMatchMode(ScreenMatchMode m) { _match = m; ui::MarkLayoutDirty(); }
    /// 0 matches the width, 1 the height, between blends them (in log space).
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m);
    /// The factor of CONSTANT_PIXEL_SIZE.
    float ConstantScaleFactor() const { return _constantScale; }
    void SetConstantScaleFactor(float f) { _constantScale = f > 0 ? f : 1; ui::MarkLayoutDirty(); }
    /// The scale for a screen of this size.
    float ComputeScaleFactor(int screenWidth, int screenHeight) const;

private:
    ScaleMode _mode = ScaleMode::CONSTANT_PIXEL_SIZE;
    Vector2 _reference{800, 600};
    ScreenMatchMode _match = ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT;
    float _matchWidthOrHeight = 0;
    float _constantScale = 1;
};

/// Fades and blocks a subtree: alpha multiplies into every graphic below; raycasts and interaction can be
/// switched off for the subtree.
class CanvasGroup final : public UiBehaviour {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float a);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    /// Stops the groups above from applying to this subtree.
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

    /// The product of the active groups on `object` and above (up to an ignoring group).
    static float EffectiveAlpha(const SceneObject& object);
    /// Whether the groups on and above `object` let raycasts through.
    static bool AllowsRaycasts(const SceneObject& object);
    /// Whether the groups on and above `object` leave it interactable.
    static bool AllowsInteraction(const SceneObject& object);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

/// Present on a canvas whose graphics pointer events can hit.
class GraphicRaycaster final : public UiBehaviour {
public:
    /// Graphics behind this canvas are not hit where a later graphic of this canvas is (always true here);
    /// kept as a setting for templates.
    bool IgnoreReversedGraphics() const { return _ignoreReversed; }
    void SetIgnoreReversedGraphics(bool on) { _ignoreReversed = on; }

private:
    bool _ignoreReversed = true;
};

} // namespace engine
