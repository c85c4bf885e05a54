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

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    /// Shows `text` without interpreting tags (turns rich text off for this label).
    void SetLiteralText(std::string text);
    /// The text as the player sees it: tags removed, sprites left out.
    std::string ShownText() const;

    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) { fontStyle_ = s; Invalidate(); }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; Invalidate(); }
    bool SupportRichText() const { return richText_; }
    void SetSupportRichText(bool on) { richText_ = on; Invalidate(); }
    HorizontalWrapMode HorizontalOverflow() const { return hOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { hOverflow_ = m; Invalidate(); }
    VerticalWrapMode VerticalOverflow() const { return vOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m) { vOverflow_ = m; Invalidate(); }
    /// Shrinks the font (down to the minimum) until the text fits the rectangle.
    bool ResizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool on) { bestFit_ = on; Invalidate(); }
    int ResizeTextMinSize() const { return bestMin_; }
    void SetResizeTextMinSize(int s) { bestMin_ = s < 1 ? 1 : s; Invalidate(); }
    int ResizeTextMaxSize() const { return bestMax_; }
    void SetResizeTextMaxSize(int s) { bestMax_ = s < 1 ? 1 : s; Invalidate(); }
    /// Names of the sprites that <sprite=N> shows; an index without a name shows "<asset>_<N>".
    void SetSpriteNames(std::vector<std::string> names) { spriteNames_ = std::move(names); }
    void SetSpriteAsset(std::string name) { spriteAsset_ = std::move(name); }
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

    std::string text_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::NORMAL;
    TextAlignment alignment_ = TextAlignment::UPPER_LEFT;
    float lineSpacing_ = 1;
    bool richText_ = true;
    HorizontalWrapMode hOverflow_ = HorizontalWrapMode::WRAP;
    VerticalWrapMode vOverflow_ = VerticalWrapMode::TRUNCATE;
    bool bestFit_ = false;
    int bestMin_ = 10;
    int bestMax_ = 40;
    std::vector<std::string> spriteNames_;
    std::string spriteAsset_ = "sprite";

    // Cache of the last layout and its inputs.
    mutable TextLayout layout_;
    mutable bool layoutValid_ = false;
    mutable float layoutWidth_ = -1;
    mutable int layoutSize_ = 0;
    mutable const void* layoutMeasurer_ = nullptr;
    mutable Color layoutColor_;
    mutable float preferredWidth_ = -1;
    mutable const void* preferredMeasurer_ = nullptr;
};

} // namespace engine
