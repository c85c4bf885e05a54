// Label layout (cached per text, size and width) and its draw commands.
#include "engine/ui/Label.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasure.h"

namespace engine {

// Turns a label's text into laid-out runs and then into draw commands. Setters that affect the
// layout call Invalidate, which drops the cached layout and preferred width; GetLayout rebuilds on
// the next request, and also when the wrap width, measurer or colour differs from the cached one.
// PopulateDrawList aligns those runs in the rectangle and scales them to screen pixels. The caches
// are mutable so that const queries can fill them, and a new setter that changes the layout must
// call Invalidate too.
void Label::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Invalidate();
}

void Label::SetLiteralText(std::string text) {
    if (_richText) {
        // Invalidated here because SetText returns early when the text is the same, though its
        // tags must now show literally.
        _richText = false;
        Invalidate();
    }
    SetText(std::move(text));
}

std::string Label::ShownText() const { return StripRichText(_text, _richText); }

void Label::SetFontSize(int size) {
    size = std::clamp(size, 1, 1000);
    if (size == _fontSize) return;
    _fontSize = size;
    Invalidate();
}

void Label::Invalidate() {
    _layoutValid = false;
    _preferredWidth = -1;
    SetLayoutDirty();
}

std::string Label::SpriteName(int index) const {
    if (index >= 0 && static_cast<size_t>(index) < _spriteNames.size()) return _spriteNames[static_cast<size_t>(index)];
    return _spriteAsset + "_" + std::to_string(index);
}

RichTextStyle Label::BaseStyle(int size) const {
    RichTextStyle s;
    s.size = static_cast<float>(size);
    s.color = GetColor();
    s.bold = _fontStyle == FontStyle::BOLD || _fontStyle == FontStyle::BOLD_AND_ITALIC;
    s.italic = _fontStyle == FontStyle::ITALIC || _fontStyle == FontStyle::BOLD_AND_ITALIC;
    return s;
}

TextLayout Label::Compute(int size, float wrapWidth) const {
    auto spans = ParseRichText(_text, BaseStyle(size), _richText);
    return LayoutRichText(spans, wrapWidth, _lineSpacing, CurrentTextMeasurer());
}

int Label::ResolvedFontSize() const {
    // Called for its side effect: it brings `_layoutSize` up to date.
    GetLayout();
    return _layoutSize;
}

const TextLayout& Label::GetLayout() const {
    RectTransform* rt = GetRectTransform();
    Vector2 size = rt ? rt->RectSize() : Vector2{};
    float wrap = _hOverflow == HorizontalWrapMode::WRAP ? std::max(size.x, 0.0f) : 0.0f;
    // A wrap width of 0 means no wrapping, so a label with no width gets a tiny positive one to
    // stay in wrap mode.
    if (_hOverflow == HorizontalWrapMode::WRAP && wrap <= 0) wrap = 0.0001f;
    const void* measurer = &CurrentTextMeasurer();
    // SetColor does not invalidate, yet the colour is baked into the runs, so it is compared here.
    // The height is not compared; a best-fit result relies on OnRectTransformDimensionsChange to
    // drop the cache.
    if (_layoutValid && _layoutWidth == wrap && _layoutMeasurer == measurer && _layoutColor == GetColor()) return _layout;
    int fontSize = _fontSize;
    if (_bestFit) {
        // The largest size in [min, max] whose layout fits the rectangle; the minimum when none fits.
        int lo = std::min(_bestMin, _bestMax), hi = std::max(_bestMin, _bestMax);
        fontSize = lo;
        while (lo <= hi) {
            // Binary search: with 10 to 40 it tries 25 first, then 33 if that fits or 17 if not.
            // It assumes that a size above one that fails fails too.
            int mid = lo + (hi - lo) / 2;
            TextLayout l = Compute(mid, wrap);
            if (l.size.y <= size.y + 0.001f && (_hOverflow == HorizontalWrapMode::WRAP || l.size.x <= size.x + 0.001f)) {
                fontSize = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    _layout = Compute(fontSize, wrap);
    _layoutSize = fontSize;
    _layoutWidth = wrap;
    _layoutMeasurer = measurer;
    _layoutColor = GetColor();
    _layoutValid = true;
    return _layout;
}

float Label::PreferredWidth() const {
    const void* measurer = &CurrentTextMeasurer();
    if (_preferredWidth < 0 || _preferredMeasurer != measurer) {
        _preferredWidth = Compute(_fontSize, 0).size.x;
        _preferredMeasurer = measurer;
    }
    return _preferredWidth;
}

float Label::PreferredHeight() const {
    // Best fit measures at the nominal size, so the answer does not depend on the rectangle's
    // current height.
    if (_bestFit) return Compute(_fontSize, _hOverflow == HorizontalWrapMode::WRAP ? std::max(GetRectTransform() ? GetRectTransform()->RectSize().x : 0.0f, 0.0001f) : 0).size.y;
    return GetLayout().size.y;
}

void Label::PopulateDrawList(UiDrawContext& context) const {
    RectTransform* rt = GetRectTransform();
    if (!rt || _text.empty()) return;
    const TextLayout& layout = GetLayout();
    engine::Rect box = rt->GetRect();
    int a = static_cast<int>(_alignment);
    // Splits the alignment into column and row: LOWER_CENTER is 7, so 7 % 3 = 1 gives 0.5 across
    // and 7 / 3 = 2 gives 1 down.
    float hAlign = static_cast<float>(a % 3) * 0.5f;
    float vAlign = static_cast<float>(a / 3) * 0.5f;
    float blockTop = (box.height - layout.size.y) * vAlign;
    float scale = context.PixelScale(*rt);
    // Top-left of the label's rectangle on screen (draw-list space).
    engine::Rect screen = context.ScreenRect(*rt);
    for (const TextRun& run : layout.runs) {
        float lineWidth = layout.lineWidths[static_cast<size_t>(run.line)];
        float top = blockTop + run.rect.y;
        // Drops whole runs that pass the bottom edge by over half a pixel; the first line stays
        // even in a box too short for it.
        if (_vOverflow == VerticalWrapMode::TRUNCATE && (top + run.rect.height > box.height + 0.5f) && run.line > 0) continue;
        float left = (box.width - lineWidth) * hAlign + run.rect.x;
        engine::Rect r{screen.x + left * scale, screen.y + top * scale, run.rect.width * scale, run.rect.height * scale};
        Color c = run.style.color;
        Color t = Tint();
        // The run colour already includes the label's colour through BaseStyle, so only tint and
        // inherited alpha are applied.
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * context.alpha};
        if (c.a <= 0) continue;
        if (run.sprite >= 0) {
            float side = run.style.size * scale;
            // Inline sprites take only the alpha, not the text colour. The square is centred in
            // the run: height 20 and side 14 shift it down by 3.
            context.list.AddImage({r.x, r.y + (r.height - side) / 2, side, side}, SpriteName(run.sprite), Color{1, 1, 1, c.a});
            continue;
        }
        // MIDDLE_LEFT because `r` already includes the label's own alignment.
        context.list.AddText(r, run.text, run.style.size * scale, c, run.style.bold, TextAlignment::MIDDLE_LEFT);
    }
}

} // namespace engine
