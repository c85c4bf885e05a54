// Graphic and Image: the drawable, raycastable UI components.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class ICameraProjection;
class RectTransform;

/// What a graphic needs to emit its commands: the list, the canvas mapping and the inherited alpha.
struct UiDrawContext {
    DrawList& list;
    const ICameraProjection* camera = nullptr;
    int screenHeight = 0;
    /// Product of the canvas groups above the graphic.
    float alpha = 1;
    /// Canvas units -> screen pixels (the canvas scale factor times the object's scale).
    float PixelScale(const RectTransform& rect) const;
    /// The rectangle's screen bounding box in draw-list space (origin top-left, y down).
    engine::Rect ScreenRect(const RectTransform& rect) const;
    /// Counter-clockwise rotation of the rectangle on screen, degrees.
    float ScreenRotation(const RectTransform& rect) const;
    /// A draw-list rect from a screen-space (y-up) rect.
    engine::Rect FlipY(engine::Rect screen) const;
};

/// A component that draws into its rectangle and can be hit by pointer raycasts.
/// The base draws nothing: an invisible graphic that still catches pointers.
class Graphic : public UiBehaviour {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    /// The widget-state tint (a pressed or disabled button), multiplied into the drawn colour.
    Color Tint() const { return tint_; }
    void SetTint(Color t) { tint_ = t; }
    /// The colour drawn: the colour times the tint.
    Color DrawColor() const { return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a}; }
    /// Sets the alpha of the colour only.
    void SetAlpha(float a) { color_.a = a; }
    /// Whether pointer raycasts can hit this graphic.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    /// Inverted masking: drawn only outside the nearest mask above (a cut-out), instead of only inside it.
    bool MaskInverted() const { return maskInverted_; }
    void SetMaskInverted(bool on) { maskInverted_ = on; }

    /// Whether `screen` hits this graphic; the base tests the rectangle.
    virtual bool Raycast(Vector2 screen, const ICameraProjection* camera) const;
    /// Appends this graphic's commands.
    virtual void PopulateDrawList(UiDrawContext& context) const { (void)context; }
    /// Marks layouts for rebuild (after a change of content that can change sizes).
    void SetLayoutDirty() const { ui::MarkLayoutDirty(); }

protected:
    void OnEnable() override { ui::MarkLayoutDirty(); }
    void OnDisable() override { ui::MarkLayoutDirty(); }

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    bool maskInverted_ = false;
};

/// A sprite (by name) stretched over the rectangle, tinted, optionally filled in part.
/// With no sprite it draws a flat rectangle of its colour.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type : uint8_t { SIMPLE = 0, SLICED = 1, TILED = 2, FILLED = 3 };
    enum class FillMethod : uint8_t { HORIZONTAL = 0, VERTICAL = 1, RADIAL_90 = 2, RADIAL_180 = 3, RADIAL_360 = 4 };

    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string name);
    Type GetType() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    /// 0..1, clamped.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    /// Part of the texture shown, 0..1 coordinates (a scrolling or cropped image).
    engine::Rect UvRect() const { return uv_; }
    void SetUvRect(engine::Rect uv) { uv_ = uv; }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    /// The sprite's own pixel size, when the sprite resolver knows it.
    std::optional<Vector2> NativeSize() const;
    /// Sizes the rectangle to the sprite's own size (nothing when unknown).
    void SetNativeSize();
    /// Installs the lookup of sprite pixel sizes (the asset system's atlases); empty clears it.
    static void SetSpriteSizeResolver(std::function<std::optional<Vector2>(std::string_view)> resolver);

    void PopulateDrawList(UiDrawContext& context) const override;

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }

private:
    std::string sprite_;
    Type type_ = Type::SIMPLE;
    FillMethod fillMethod_ = FillMethod::RADIAL_360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    engine::Rect uv_{0, 0, 1, 1};
    bool preserveAspect_ = false;
};

} // namespace engine
