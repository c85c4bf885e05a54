// Rich text: the tag decoder (size, color, bold, italic, sprite, line breaks), escaping, and line layout.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class ITextMeasurer;

/// The style a span is drawn with.
struct RichTextStyle {
    float size = 14;
    Color color = Color::White();
    bool bold = false;
    bool italic = false;
};

/// A piece of text of one style, an inline sprite (sprite >= 0) or a line break.
struct RichTextSpan {
    std::string text;
    RichTextStyle style;
    int sprite = -1;
    bool lineBreak = false;
};

/// Decodes `text`. With `interpretTags` false (other players' text) every character is shown as typed.
/// Tags: <b>, <i>, <size=N> and <size=N%>, <color=name|#RGB|#RRGGBB|#RRGGBBAA>, their closing tags,
/// <sprite=N>, <br>, and <noparse>...</noparse>. A tag that is malformed, unknown, closes the wrong tag or nests
/// deeper than 32 is shown literally. Sizes are bounded (1..1000 % of the base, 1..1000 px absolute), sprite
/// indexes 0..9999; input longer than kMaxInput bytes is cut there. Never throws on any input.
std::vector<RichTextSpan> ParseRichText(std::string_view text, const RichTextStyle& base, bool interpretTags);

/// The text a player sees: tags removed (sprites left out), line breaks as '\n'.
std::string StripRichText(std::string_view text, bool interpretTags = true);

/// Makes `text` show literally when embedded in rich text (each '<' is wrapped in <noparse>).
std::string EscapeRichText(std::string_view text);

/// A colour by name (red, green, blue, white, black, yellow, cyan, magenta, grey/gray, orange, purple, brown,
/// lime, navy, maroon, olive, silver, teal, aqua, fuchsia, darkblue, lightblue) or #RGB, #RGBA, #RRGGBB, #RRGGBBAA.
std::optional<Color> ParseRichTextColor(std::string_view value);

/// Most bytes of input the decoder reads.
inline constexpr size_t kMaxRichTextInput = 64 * 1024;

/// One laid-out piece: a run of text of one style on one line, or a sprite. Positions are relative to the
/// top-left of the text block, x right, y down.
struct TextRun {
    std::string text;
    RichTextStyle style;
    int sprite = -1;
    engine::Rect rect;
    int line = 0;
};

struct TextLayout {
    std::vector<TextRun> runs;
    /// Width of each line.
    std::vector<float> lineWidths;
    /// Top of each line and its height.
    std::vector<float> lineTops;
    std::vector<float> lineHeights;
    Vector2 size;
};

/// Breaks spans into lines: at line breaks always, and at spaces to fit `wrapWidth` when it is > 0 (a word wider
/// than the line is broken between characters). `lineSpacing` scales line heights.
TextLayout LayoutRichText(const std::vector<RichTextSpan>& spans, float wrapWidth, float lineSpacing,
                          const ITextMeasurer& measurer);

} // namespace engine
