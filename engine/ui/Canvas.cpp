// Canvas registration and root fitting, the scaler's formula, canvas group inheritance.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Finds the canvas a UI object belongs to, fits root canvases to the screen and works out what
// canvas groups do to a subtree. Nearly all of it walks up the parent chain, with override sorting
// cutting a canvas off from those above it for drawing. UpdateRootRect asks an active CanvasScaler
// for a factor, then writes the size, position and scale to the RectTransform. Setters that affect
// layout mark it dirty instead of recomputing at once.
RectTransform* UiBehaviour::GetRectTransform() const { return Owner().GetComponent<RectTransform>(); }

Canvas* UiBehaviour::GetCanvas() const { return Owner().GetComponentInParent<Canvas>(); }

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    ui::MarkLayoutDirty();
}

bool Canvas::IsRootCanvas() const {
    if (_overrideSorting) return true;
    for (SceneObject* p = Owner().Parent(); p; p = p->Parent()) {
        if (p->GetComponent<Canvas>()) return false;
    }
    return true;
}

// Climbs to the topmost canvas, but stops at the first one with override sorting, which may be
// this canvas itself.
Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (SceneObject* p = Owner().Parent(); p && !root->_overrideSorting; p = p->Parent()) {
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    }
    return root;
}

// The render mode and camera are taken from the root, so those set on a nested canvas have no
// effect unless it overrides sorting.
const ICameraProjection* Canvas::ProjectionForDrawing() const {
    const Canvas* root = this;
    if (!IsRootCanvas()) {
        for (SceneObject* p = Owner().Parent(); p; p = p->Parent()) {
            if (auto* c = p->GetComponent<Canvas>()) {
                root = c;
                if (c->IsRootCanvas()) break;
            }
        }
    }
    return root->_renderMode == RenderMode::WORLD_SPACE ? root->_camera : nullptr;
}

bool Canvas::UpdateRootRect() {
    if (_renderMode == RenderMode::WORLD_SPACE) {
        _scaleFactor = 1;
        return false;
    }
    // A nested canvas with override sorting keeps its place in its parent's rectangle.
    for (SceneObject* p = Owner().Parent(); p; p = p->Parent()) {
        if (p->GetComponent<Canvas>()) return false;
    }
    auto* rt = GetRectTransform();
    if (!rt) return false;
    bool changed = false;
    int w = ScreenSize::Width();
    int h = ScreenSize::Height();
    auto* scaler = GetComponent<CanvasScaler>();
    float s = scaler && scaler->IsActiveAndEnabled() ? scaler->ComputeScaleFactor(w, h) : 1.0f;
    // The size is divided by this factor below, so zero, negative, NaN and infinite values fall
    // back to 1.
    if (!(s > 0) || !std::isfinite(s)) s = 1;
    _scaleFactor = s;
    // A 1600x1200 screen at factor 2 gives 800x600 canvas units, which the local scale of 2 turns
    // back into pixels.
    Vector2 size{static_cast<float>(w) / s, static_cast<float>(h) / s};
    if (rt->AnchorMin() != Vector2{0.5f, 0.5f} || rt->AnchorMax() != Vector2{0.5f, 0.5f}) rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (rt->Pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    if (rt->SizeDelta() != size) {
        rt->SetSizeDelta(size);
        changed = true;
    }
    Vector2 centre{static_cast<float>(w) / 2, static_cast<float>(h) / 2};
    // Position, anchors, pivot and rotation are put back without being reported; only size and
    // scale set the result.
    if (rt->AnchoredPosition() != centre) rt->SetAnchoredPosition(centre);
    Vector3 scale{s, s, 1};
    if (rt->LocalScale() != scale) {
        rt->SetLocalScale(scale);
        changed = true;
    }
    if (rt->LocalEulerAngles() != Vector3{}) rt->SetLocalEulerAngles({});
    return changed;
}

void Canvas::ForceUpdateCanvases() {
    if (UiSystem* s = UiSystem::Find()) s->UpdateCanvases();
}

void Canvas::OnEnable() {
    UiSystem::Get().RegisterCanvas(this);
    // Fitted at once, so the rectangle and scale factor need not wait for the next canvas update.
    UpdateRootRect();
}

void Canvas::OnDisable() {
    if (UiSystem* s = UiSystem::Find()) s->UnregisterCanvas(this);
}

void CanvasScaler::SetReferenceResolution(Vector2 r) {
    // Both sides stay positive because ComputeScaleFactor divides by them and takes logarithms.
    _reference = {r.x > 0 ? r.x : 1, r.y > 0 ? r.y : 1};
    ui::MarkLayoutDirty();
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    _matchWidthOrHeight = std::clamp(m, 0.0f, 1.0f);
    ui::MarkLayoutDirty();
}

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    switch (_mode) {
    case ScaleMode::CONSTANT_PIXEL_SIZE: return _constantScale;
    case ScaleMode::CONSTANT_PHYSICAL_SIZE: return ScreenSize::Dpi() / 96.0f;
    case ScaleMode::SCALE_WITH_SCREEN_SIZE: break;
    }
    // A screen side of 0 counts as 1, which keeps log2 finite.
    float sw = static_cast<float>(std::max(screenWidth, 1));
    float sh = static_cast<float>(std::max(screenHeight, 1));
    switch (_match) {
    case ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT: {
        // Blend in log space so that 0.5 gives the geometric mean of the two ratios.
        float logWidth = std::log2(sw / _reference.x);
        float logHeight = std::log2(sh / _reference.y);
        // With width ratio 4, height ratio 1 and a match of 0.5, the logs 2 and 0 blend to 1, so
        // the factor is 2.
        return std::pow(2.0f, logWidth + (logHeight - logWidth) * _matchWidthOrHeight);
    }
    // The smaller ratio keeps the canvas at least as large as the reference on both sides:
    // 1600x600 against 800x600 gives factor 1, while SHRINK gives 2 and a canvas of 800x300.
    case ScreenMatchMode::EXPAND: return std::min(sw / _reference.x, sh / _reference.y);
    case ScreenMatchMode::SHRINK: return std::max(sw / _reference.x, sh / _reference.y);
    }
    return 1;
}

void CanvasGroup::SetAlpha(float a) { _alpha = std::clamp(a, 0.0f, 1.0f); }

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        auto* g = o->GetComponent<CanvasGroup>();
        // A disabled group is passed over entirely, including its wish to ignore parent groups.
        if (!g || !g->IsActiveAndEnabled()) continue;
        alpha *= g->_alpha;
        // Tested after multiplying, so an ignoring group's own alpha still counts: 0.5 under an
        // ignoring 0.8 gives 0.4, whatever lies above.
        if (g->_ignoreParentGroups) break;
    }
    return alpha;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        auto* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->IsActiveAndEnabled()) continue;
        // One refusing group is enough; a group below cannot allow raycasts again unless it
        // ignores its parents.
        if (!g->_blocksRaycasts) return false;
        if (g->_ignoreParentGroups) break;
    }
    return true;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        auto* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->IsActiveAndEnabled()) continue;
        if (!g->_interactable) return false;
        if (g->_ignoreParentGroups) break;
    }
    return true;
}

} // namespace engine
