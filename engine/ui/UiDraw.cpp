// Builds the draw list of the loaded scenes' canvases.
#include "engine/ui/DrawList.h"

#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Turns the root canvases into one flat draw list, from back to front. BuildDrawList brings the
// layouts up to date and then starts a Walker for each root in sorting order. Walk goes depth
// first: an object's own graphics come before its children, and the clips and alpha set on the way
// down are undone on the way up. The walker keeps its own clip stack beside the list's, so that
// DrawInverted can lift clips and restore them.
struct Clip {
    ClipKind kind;
    engine::Rect rect;
    float softness;
    // True for the clip of a Mask or RectMask, which is what DrawInverted searches for.
    bool mask;
};

struct Walker {
    UiDrawContext ctx;
    std::vector<Clip> clips;

    void Push(const Clip& c) {
        clips.push_back(c);
        ctx.list.PushClip(c.rect, c.kind, c.softness);
    }
    void Pop() {
        clips.pop_back();
        ctx.list.PopClip();
    }

    /// A cut-out graphic: the clips down to the nearest mask are lifted, the mask's area is cut out instead.
    void DrawInverted(const Graphic& g) {
        // Signed, so that the search can end at -1 when no mask is open.
        int k = static_cast<int>(clips.size()) - 1;
        while (k >= 0 && !clips[static_cast<size_t>(k)].mask) --k;
        if (k < 0) {
            g.PopulateDrawList(ctx);
            return;
        }
        // With clips A (mask), B (mask) and S (soft), k is 1: B and S are lifted, A stays in force
        // and B's rectangle is cut out.
        std::vector<Clip> lifted(clips.begin() + k, clips.end());
        for (size_t i = 0; i < lifted.size(); ++i) Pop();
        Push({ClipKind::INVERSE_CUTOUT, lifted.front().rect, 0, false});
        g.PopulateDrawList(ctx);
        Pop();
        // Restored in their old order, so the pops that Walk still owes match.
        for (auto& c : lifted) Push(c);
    }

    void Walk(SceneObject& o, bool top) {
        if (!o.ActiveInHierarchy()) return;
        if (!top) {
            if (auto* nested = o.GetComponent<Canvas>()) {
                // A nested root canvas gets a walk of its own from BuildDrawList; walking it here
                // would draw it twice.
                if (nested->IsRootCanvas() || !nested->Enabled()) return;
            }
        }
        float savedAlpha = ctx.alpha;
        if (auto* group = o.GetComponent<CanvasGroup>(); group && group->IsActiveAndEnabled()) {
            ctx.alpha = group->IgnoreParentGroups() ? group->Alpha() : ctx.alpha * group->Alpha();
        }
        size_t pushed = 0;
        auto* rt = o.GetComponent<RectTransform>();
        if (auto* soft = o.GetComponent<SoftMask>(); soft && soft->IsActiveAndEnabled()) {
            engine::Rect hole{};
            if (RectTransform* clear = soft->ClearRect()) hole = ctx.ScreenRect(*clear);
            float softness = rt ? soft->Softness() * ctx.PixelScale(*rt) : soft->Softness();
            Push({ClipKind::SOFT_MASK, hole, softness, false});
            ++pushed;
        }
        auto* mask = o.GetComponent<Mask>();
        bool masking = mask && mask->IsActiveAndEnabled();
        bool drawOwn = !masking || mask->ShowMaskGraphic();
        // Zero alpha skips only the object's own graphics. The children are still walked, since a
        // group below may ignore its parents and be visible.
        if (drawOwn && ctx.alpha > 0) {
            o.ForEachComponent<Graphic>([&](const Graphic& g) {
                if (!g.IsActiveAndEnabled()) return;
                if (g.MaskInverted()) DrawInverted(g);
                else g.PopulateDrawList(ctx);
            });
        }
        auto* rectMask = o.GetComponent<RectMask>();
        if (rt && (masking || (rectMask && rectMask->IsActiveAndEnabled()))) {
            // Pushed after the object's own graphics, so it clips just the children, while the
            // soft mask above covers both.
            Push({ClipKind::RECT, ctx.ScreenRect(*rt), 0, true});
            ++pushed;
        }
        for (size_t i = 0; i < o.ChildCount(); ++i) Walk(*o.Child(i), false);
        for (size_t i = 0; i < pushed; ++i) Pop();
        ctx.alpha = savedAlpha;
    }
};

} // namespace

DrawList BuildDrawList(SceneRuntime& scenes, int screenWidth, int screenHeight) {
    (void)scenes; // canvases register themselves with the UI system of the current runtime
    DrawList list;
    // Set before UpdateCanvases, which fits the root canvases to the screen.
    ScreenSize::Set(screenWidth, screenHeight);
    UiSystem* system = UiSystem::Find();
    if (!system) return list;
    system->UpdateCanvases();
    for (Canvas* canvas : system->SortedRootCanvases()) {
        Walker w{UiDrawContext{list, canvas->ProjectionForDrawing(), screenHeight, 1}, {}};
        // Groups above the canvas count; the canvas's own group is applied by the walk.
        SceneObject* above = canvas->Owner().Parent();
        w.ctx.alpha = above ? CanvasGroup::EffectiveAlpha(*above) : 1.0f;
        w.Walk(canvas->Owner(), true);
    }
    return list;
}

} // namespace engine
