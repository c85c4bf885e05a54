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
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    /// The widget-state tint (a pressed or disabled button), multiplied into the drawn colour.
    Color Tint() const { return _tint; }
    void SetTint(Color t) { _tint = t; }
    /// The colour drawn: the colour times the tint.
    Color DrawColor() const { return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a}; }
    /// Sets the alpha of the colour only.
    void SetAlpha(float a) { _color.a = a; }
    /// Whether pointer raycasts can hit this graphic.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    /// Inverted masking: drawn only outside the nearest mask above (a cut-out), instead of only inside it.
    bool MaskInverted() const { return _maskInverted; }
    void SetMaskInverted(bool on) { _maskInverted = on; }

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
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
    bool _maskInverted = false;
};

/// A sprite (by name) stretched over the rectangle, tinted, optionally filled in part.
/// With no sprite it draws a flat rectangle of its colour.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type : uint8_t { SIMPLE = 0, SLICED = 1, TILED = 2, FILLED = 3 };
    enum class FillMethod : uint8_t { HORIZONTAL = 0, VERTICAL = 1, RADIAL_90 = 2, RADIAL_180 = 3, RADIAL_360 = 4 };

    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string name);
    Type GetType() const { return _type; }
    void SetType(Type t) { _type = t; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    /// 0..1, clamped.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    /// Part of the texture shown, 0..1 coordinates (a scrolling or cropped image).
    engine::Rect UvRect() const { return _uv; }
    void SetUvRect(engine::Rect uv) { _uv = uv; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on) { _preserveAspect = on; }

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
    std::string _sprite;
    Type _type = Type::SIMPLE;
    FillMethod _fillMethod = FillMethod::RADIAL_360;
    float _fillAmount = 1;
    int _fillOrigin = 0;
    engine::Rect _uv{0, 0, 1, 1};
    bool _preserveAspect = false;
};

} // namespace engine
