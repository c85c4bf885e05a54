// Label: a text graphic with rich-text tags (or literal text), wrapping, alignment and preferred sizes.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

/// Shows `Text()` in its rectangle. With rich text on, tags style the text; with it off (literal mode, for
/// text that other players wrote) every character shows as typed. Reports the text's size as its preferred size.
class Label : public Graphic, public ILayoutElement {
public:
    enum class FontStyle : uint8_t { NORMAL = 0, BOLD = 1, ITALIC = 2, BOLD_AND_ITALIC = 3 };
    enum class HorizontalWrapMode : uint8_t { WRAP = 0, OVERFLOW = 1 };
    enum class VerticalWrapMode : uint8_t { TRUNCATE = 0, OVERFLOW = 1 };

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    /// Shows `text` without interpreting tags (turns rich text off for this label).
    void SetLiteralText(std::string text);
    /// The text as the player sees it: tags removed, sprites left out.
    std::string ShownText() const;

    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle s) { _fontStyle = s; Invalidate(); }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a) { _alignment = a; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s) { _lineSpacing = s; Invalidate(); }
    bool SupportRichText() const { return _richText; }
    void SetSupportRichText(bool on) { _richText = on; Invalidate(); }
    HorizontalWrapMode HorizontalOverflow() const { return _hOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { _hOverflow = m; Invalidate(); }
    VerticalWrapMode VerticalOverflow() const { return _vOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m) { _vOverflow = m; Invalidate(); }
    /// Shrinks the font (down to the minimum) until the text fits the rectangle.
    bool ResizeTextForBestFit() const { return _bestFit; }
    void SetResizeTextForBestFit(bool on) { _bestFit = on; Invalidate(); }
    int ResizeTextMinSize() const { return _bestMin; }
    void SetResizeTextMinSize(int s) { _bestMin = s < 1 ? 1 : s; Invalidate(); }
    int ResizeTextMaxSize() const { return _bestMax; }
    void SetResizeTextMaxSize(int s) { _bestMax = s < 1 ? 1 : s; Invalidate(); }
    /// Names of the sprites that <sprite=N> shows; an index without a name shows "<asset>_<N>".
    void SetSpriteNames(std::vector<std::string> names) { _spriteNames = std::move(names); }
    void SetSpriteAsset(std::string name) { _spriteAsset = std::move(name); }
    std::string SpriteName(int index) const;

    /// The laid-out text for the current rectangle (lines, runs, size), measured with the current measurer.
    const TextLayout& GetLayout() const;
    /// The font size actually used (best fit may shrink it).
    int ResolvedFontSize() const;

    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }

    void PopulateDrawList(UiDrawContext& context) const override;

protected:
    void OnRectTransformDimensionsChange() override { Invalidate(); }

private:
    void Invalidate();
    RichTextStyle BaseStyle(int size) const;
    TextLayout Compute(int size, float wrapWidth) const;

    std::string _text;
    int _fontSize = 14;
    FontStyle _fontStyle = FontStyle::NORMAL;
    TextAlignment _alignment = TextAlignment::UPPER_LEFT;
    float _lineSpacing = 1;
    bool _richText = true;
    HorizontalWrapMode _hOverflow = HorizontalWrapMode::WRAP;
    VerticalWrapMode _vOverflow = VerticalWrapMode::TRUNCATE;
    bool _bestFit = false;
    int _bestMin = 10;
    int _bestMax = 40;
    std::vector<std::string> _spriteNames;
    std::string _spriteAsset = "sprite";

    // Cache of the last layout and its inputs.
    mutable TextLayout _layout;
    mutable bool _layoutValid = false;
    mutable float _layoutWidth = -1;
    mutable int _layoutSize = 0;
    mutable const void* _layoutMeasurer = nullptr;
    mutable Color _layoutColor;
    mutable float _preferredWidth = -1;
    mutable const void* _preferredMeasurer = nullptr;
};

} // namespace engine
