// Rich-text decoding and line breaking. The decoder reads outside text: it is linear, bounded and total.
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/text/Utf.h"
#include "engine/ui/TextMeasure.h"

namespace engine {

namespace {

// Counts the bytes between the brackets: a body of 128 is still tried as a tag, while one of 129
// leaves its '<' as plain text.
constexpr size_t kMaxTagLength = 128;
// Bounds the stack of open style tags. An opening style tag met at this depth is refused by
// Parser::Tag and so appears as typed.
constexpr size_t kMaxDepth = 32;

enum class TagKind { BOLD, ITALIC, SIZE, COLOR, GRADIENT };

// Folds byte by byte, so the result has the same length as the input; Tag relies on that to use
// one '=' index on both the lowered and the original text. The cast to unsigned char is needed
// because std::tolower is undefined for negative values, which bytes of multi-byte characters can
// be.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips spaces and both kinds of quote in any mix from each end, without checking that quotes
// pair up, so size="20" and size=20 give the same value.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
    return s;
}

// Returns -1 for a character that is not a hex digit; callers must test for it before shifting the
// result into a colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// A non-negative decimal number of at most 7 digits with an optional fraction; nullopt otherwise.
std::optional<float> ParseNumber(std::string_view s) {
    if (s.empty() || s.size() > 12) return std::nullopt;
    // `scale` doubles as the state: 0 while reading the whole part, non-zero once a point was
    // seen. For "12.5" the value reaches 12, the point sets scale to 1, and the 5 is added as 5 x
    // 0.1.
    float value = 0;
    float scale = 0;
    int digits = 0;
    for (char c : s) {
        if (c == '.') {
            if (scale != 0) return std::nullopt;
            scale = 1;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        // Digits on both sides of the point share this limit, so "1234.5678" is refused.
        if (++digits > 7) return std::nullopt;
        if (scale == 0) {
            value = value * 10 + static_cast<float>(c - '0');
        } else {
            scale /= 10;
            value += static_cast<float>(c - '0') * scale;
        }
    }
    // Refuses a lone "."; ".5" and "5." both pass, since one digit on either side is enough.
    if (digits == 0) return std::nullopt;
    return value;
}

// One open style tag. It keeps the whole style from before the tag, so closing restores that copy
// instead of working out how to undo a single property.
struct Frame {
    TagKind kind;
    RichTextStyle previous;
};

// Turns characters and tags into spans appended to the caller's vector, which must outlive the
// parser because it is held by reference. `_style` is the style for the next character, and
// `_stack` holds what each open tag will restore.
class Parser {
public:
    Parser(const RichTextStyle& base, std::vector<RichTextSpan>& out) : _base(base), _style(base), _out(out) {}

    void Text(std::string_view s) {
        for (char c : s) Char(c);
    }
    void Char(char c) {
        if (c == '\n') {
            Break();
            return;
        }
        // Dropping carriage returns makes "\r\n" a single line break.
        if (c == '\r') return;
        // Text joins the last span unless that is a break, a sprite or a different style. The
        // styles are compared by value, so tags that change nothing do not split text: "a<b></b>b"
        // yields one span "ab".
        if (_out.empty() || _out.back().lineBreak || _out.back().sprite >= 0 || !Same(_out.back().style, _style)) {
            _out.push_back({{}, _style, -1, false});
        }
        _out.back().text.push_back(c);
    }
    void Break() { _out.push_back({{}, _style, -1, true}); }
    void Sprite(int index) { _out.push_back({{}, _style, index, false}); }

    /// Applies the tag body `tag` (without brackets); false when it is not a tag we honour here.
    bool Tag(std::string_view tag) {
        if (tag.empty()) return false;
        if (tag.front() == '/') return Close(Lower(tag.substr(1)));
        // The lowered copy serves for matching the name, while the value is cut from the original
        // `tag`, so its case reaches the value parsers unchanged.
        std::string lower = Lower(tag);
        std::string_view name = lower;
        std::string_view value;
        if (auto eq = name.find('='); eq != std::string_view::npos) {
            value = Trim(std::string_view(tag).substr(eq + 1));
            name = name.substr(0, eq);
        }
        if (name == "br" && value.empty()) {
            Break();
            return true;
        }
        if (name == "sprite") {
            auto n = ParseNumber(value);
            // The range test comes before the cast to int, and the floor test turns away fractions
            // such as 1.5. A missing number fails too, and the tag is then shown as typed.
            if (!n || *n > 9999 || *n != std::floor(*n)) return false;
            Sprite(static_cast<int>(*n));
            return true;
        }
        // Placed after br and sprite because those push no frame and so work at any depth; closing
        // tags returned earlier, so a full stack can still be unwound.
        if (_stack.size() >= kMaxDepth) return false;
        if (name == "b" && value.empty()) return Push(TagKind::BOLD, [](RichTextStyle& s) { s.bold = true; });
        if (name == "i" && value.empty()) return Push(TagKind::ITALIC, [](RichTextStyle& s) { s.italic = true; });
        if (name == "size") {
            bool percent = !value.empty() && value.back() == '%';
            auto n = ParseNumber(percent ? value.substr(0, value.size() - 1) : value);
            if (!n) return false;
            // Percentages refer to the base size, not the current one, so nesting does not
            // compound: with a base of 20, <size=50%> gives 10 even inside another size tag. The
            // number is clamped rather than refused, so <size=0> means 1.
            float size = percent ? _base.size * std::clamp(*n, 1.0f, 1000.0f) / 100.0f : std::clamp(*n, 1.0f, 1000.0f);
            return Push(TagKind::SIZE, [size](RichTextStyle& s) { s.size = size; });
        }
        if (name == "gradient") {
            // A named colour preset: there is no gradient drawing, so the text keeps its style and the tag is
            // hidden rather than shown as text.
            if (value.empty()) return false;
            // The frame leaves the style alone but must be pushed, or </gradient> would find
            // nothing to close and be shown as text.
            return Push(TagKind::GRADIENT, [](RichTextStyle&) {});
        }
        if (name == "color" || name == "colour") {
            auto color = ParseRichTextColor(value);
            if (!color) return false;
            Color c = *color;
            return Push(TagKind::COLOR, [c](RichTextStyle& s) { s.color = c; });
        }
        return false;
    }

private:
    static bool Same(const RichTextStyle& a, const RichTextStyle& b) {
        return a.size == b.size && a.color == b.color && a.bold == b.bold && a.italic == b.italic;
    }
    template <class Fn>
    bool Push(TagKind kind, Fn&& apply) {
        // The style is saved before `apply` changes it; in the other order, closing the tag would
        // restore the changed style.
        _stack.push_back({kind, _style});
        apply(_style);
        return true;
    }
    // Closes only the innermost open tag. In "<b><i>x</b>" the top frame is italic, so </b> fails,
    // is shown as typed, and both styles stay on. "color" and "colour" share one kind, so either
    // spelling closes the other.
    bool Close(const std::string& name) {
        TagKind kind;
        if (name == "b") kind = TagKind::BOLD;
        else if (name == "i") kind = TagKind::ITALIC;
        else if (name == "size") kind = TagKind::SIZE;
        else if (name == "color" || name == "colour") kind = TagKind::COLOR;
        else if (name == "gradient") kind = TagKind::GRADIENT;
        else return false;
        if (_stack.empty() || _stack.back().kind != kind) return false;
        _style = _stack.back().previous;
        _stack.pop_back();
        return true;
    }

    RichTextStyle _base;
    RichTextStyle _style;
    std::vector<Frame> _stack;
    std::vector<RichTextSpan>& _out;
};

// A colour name with its value packed as 0xRRGGBBAA, the layout FromRgba unpacks.
struct ColorName {
    const char* name;
    uint32_t rgba;
};
// Names must be lower case here, since the lookup lowers the input and then compares exactly.
constexpr ColorName kColors[] = {
    {"aqua", 0x00ffffff}, {"black", 0x000000ff}, {"blue", 0x0000ffff}, {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff}, {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff}, {"gray", 0x808080ff}, {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff}, {"navy", 0x000080ff}, {"olive", 0x808000ff},
    {"orange", 0xffa500ff}, {"purple", 0x800080ff}, {"red", 0xff0000ff}, {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff}, {"white", 0xffffffff}, {"yellow", 0xffff00ff},
};

// Scales each byte to 0..1 from the top byte down: 0xffa500ff becomes red 1, green about 0.647,
// blue 0, alpha 1.
Color FromRgba(uint32_t v) {
    return {static_cast<float>((v >> 24) & 0xff) / 255.0f, static_cast<float>((v >> 16) & 0xff) / 255.0f,
            static_cast<float>((v >> 8) & 0xff) / 255.0f, static_cast<float>(v & 0xff) / 255.0f};
}

} // namespace

// Accepts hex digits in either case and names in any case. It does not trim, so spaces or quotes
// around the value must be removed first, as Parser::Tag does.
std::optional<Color> ParseRichTextColor(std::string_view value) {
    if (value.empty() || value.size() > 16) return std::nullopt;
    if (value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        uint32_t v = 0;
        for (char c : hex) {
            // All digits are checked before any is used, so the packing loops below never see the
            // -1 of HexDigit.
            if (HexDigit(c) < 0) return std::nullopt;
        }
        if (hex.size() <= 4) {
            // Multiplying by 17 doubles a hex digit: 'a' is 10, and 170 is 0xaa. "#f80" thus packs
            // to 0xff8800, and the next line appends full alpha to make 0xff8800ff.
            for (char c : hex) v = (v << 8) | static_cast<uint32_t>(HexDigit(c) * 17);
            if (hex.size() == 3) v = (v << 8) | 0xff;
        } else {
            for (char c : hex) v = (v << 4) | static_cast<uint32_t>(HexDigit(c));
            if (hex.size() == 6) v = (v << 8) | 0xff;
        }
        return FromRgba(v);
    }
    std::string lower = Lower(value);
    for (const auto& c : kColors) {
        if (lower == c.name) return FromRgba(c.rgba);
    }
    return std::nullopt;
}

// Walks the input once from tag to tag, handing plain characters and tag bodies to the Parser.
// Whatever cannot be a tag goes through as text, so malformed input still produces output instead
// of an error.
std::vector<RichTextSpan> ParseRichText(std::string_view text, const RichTextStyle& base, bool interpretTags) {
    if (text.size() > kMaxRichTextInput) text = text.substr(0, kMaxRichTextInput);
    std::vector<RichTextSpan> out;
    Parser p(base, out);
    // Newlines still become breaks and carriage returns are still dropped here, because Text goes
    // through Char.
    if (!interpretTags) {
        p.Text(text);
        return out;
    }
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c != '<') {
            p.Char(c);
            ++i;
            continue;
        }
        size_t close = text.find('>', i + 1);
        size_t nextOpen = text.find('<', i + 1);
        // A '<' is literal when no '>' follows, when the body is too long, or when another '<'
        // comes first. In "a < b <i>c</i>" the first '<' therefore stays as text and <i> is still
        // recognised.
        if (close == std::string_view::npos || close - i - 1 > kMaxTagLength || (nextOpen != std::string_view::npos && nextOpen < close)) {
            p.Char(c);
            ++i;
            continue;
        }
        std::string_view body = text.substr(i + 1, close - i - 1);
        // Handled here rather than in Parser::Tag because it must skip over raw input, and the
        // Parser sees only one tag body at a time.
        if (Lower(body) == "noparse") {
            size_t end = i + 1;
            size_t stop = std::string_view::npos;
            // Case-insensitive search for the closing tag.
            for (size_t k = close + 1; k + 10 <= text.size(); ++k) {
                if (text[k] == '<' && Lower(text.substr(k, 10)) == "</noparse>") {
                    stop = k;
                    break;
                }
            }
            (void)end;
            // Without a closing tag, everything to the end of the input is literal.
            if (stop == std::string_view::npos) {
                p.Text(text.substr(close + 1));
                break;
            }
            p.Text(text.substr(close + 1, stop - close - 1));
            // 10 is the length of "</noparse>".
            i = stop + 10;
            continue;
        }
        if (p.Tag(body)) {
            i = close + 1;
        } else {
            // Only the '<' is emitted; the loop then reads the body and '>' as ordinary
            // characters. The body holds no other '<', so nothing inside it can be taken for a
            // tag.
            p.Char(c);
            ++i;
        }
    }
    return out;
}

std::string StripRichText(std::string_view text, bool interpretTags) {
    std::string out;
    // A default base style will do because only the text is kept. Sprite spans carry empty text
    // and add nothing: "a<sprite=3>b" gives "ab".
    for (const auto& span : ParseRichText(text, {}, interpretTags)) {
        if (span.lineBreak) out.push_back('\n');
        else out += span.text;
    }
    return out;
}

std::string EscapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Each '<' grows from 1 byte to 20, which counts towards kMaxRichTextInput when the result
        // is decoded. Decoding finds the noparse tag, takes the lone '<' as text up to the closing
        // tag, and goes on after it.
        if (c == '<') out += "<noparse><</noparse>";
        else out.push_back(c);
    }
    return out;
}

namespace {
// The smallest unit the line breaker moves: a run of spaces, a run of other characters, a sprite
// or a break. `span` points into the caller's span vector, which must stay in place during layout.
// A style change also ends an atom, so "foo<b>bar</b>" is two atoms and may wrap between them.
struct Atom {
    const RichTextSpan* span;
    std::string text;
    bool space = false;
    bool lineBreak = false;
    int sprite = -1;
    float width = 0;
};

// Collects atoms for the current line and writes them to `layout` on Flush. `x` is the width
// collected so far, `y` the top of the line being built, and whoever adds to `line` must also keep
// `x` up to date.
struct LineBuilder {
    TextLayout& layout;
    const ITextMeasurer& m;
    float lineSpacing;
    std::vector<Atom> line;
    float x = 0;
    float y = 0;
    int lineIndex = 0;

    float Height(const RichTextStyle& s) const { return m.LineHeight(s.size, s.bold) * lineSpacing; }

    // Ends the line, even an empty one, and readies the builder for the next. `fallback` supplies
    // the height when no atoms remain, so blank lines still take up room.
    void Flush(const RichTextStyle& fallback) {
        // Trailing spaces of a wrapped line take no room.
        while (!line.empty() && line.back().space) {
            x -= line.back().width;
            line.pop_back();
        }
        float h = 0;
        // The tallest atom sets the height, and each run on the line gets that full height in its
        // rect.
        for (auto& a : line) h = std::max(h, Height(a.span->style));
        if (line.empty()) h = Height(fallback);
        float cx = 0;
        for (auto& a : line) {
            engine::Rect r{cx, y, a.width, h};
            cx += a.width;
            // Joins neighbouring text atoms of equal style into one run, so "hello world" is three
            // atoms but a single run. The line check keeps a run from growing across lines, and
            // sprites stay on their own.
            if (a.sprite < 0 && !layout.runs.empty() && layout.runs.back().line == lineIndex && layout.runs.back().sprite < 0) {
                TextRun& last = layout.runs.back();
                const RichTextStyle& s = a.span->style;
                if (last.style.size == s.size && last.style.color == s.color && last.style.bold == s.bold && last.style.italic == s.italic) {
                    last.text += a.text;
                    last.rect.width += a.width;
                    continue;
                }
            }
            layout.runs.push_back({a.text, a.span->style, a.sprite, r, lineIndex});
        }
        // These three vectors grow together, one entry per line including blank ones, so the same
        // index works in each.
        layout.lineWidths.push_back(cx);
        layout.lineTops.push_back(y);
        layout.lineHeights.push_back(h);
        layout.size.x = std::max(layout.size.x, cx);
        y += h;
        layout.size.y = y;
        line.clear();
        x = 0;
        ++lineIndex;
    }
};

void SplitAtoms(const std::vector<RichTextSpan>& spans, const ITextMeasurer& m, std::vector<Atom>& atoms) {
    for (const auto& span : spans) {
        if (span.lineBreak) {
            atoms.push_back({&span, {}, false, true, -1, 0});
            continue;
        }
        if (span.sprite >= 0) {
            // A sprite is as wide as the font size of the style around it.
            atoms.push_back({&span, {}, false, false, span.sprite, span.style.size});
            continue;
        }
        const std::string& t = span.text;
        size_t i = 0;
        while (i < t.size()) {
            // Only ' ' separates words; a tab counts as part of one.
            bool space = t[i] == ' ';
            size_t j = i;
            while (j < t.size() && (t[j] == ' ') == space) ++j;
            std::string piece = t.substr(i, j - i);
            float w = m.Measure(piece, span.style.size, span.style.bold).x;
            atoms.push_back({&span, std::move(piece), space, false, -1, w});
            i = j;
        }
    }
}
} // namespace

TextLayout LayoutRichText(const std::vector<RichTextSpan>& spans, float wrapWidth, float lineSpacing,
                          const ITextMeasurer& measurer) {
    TextLayout layout;
    // Written as a negated test so that NaN falls back to 1 as well.
    if (!(lineSpacing > 0)) lineSpacing = 1;
    std::vector<Atom> atoms;
    SplitAtoms(spans, measurer, atoms);
    LineBuilder b{layout, measurer, lineSpacing, {}, 0, 0, 0};
    // Supplies the height of the single blank line that empty input produces.
    RichTextStyle lastStyle = spans.empty() ? RichTextStyle{} : spans.front().style;
    bool wrap = wrapWidth > 0;
    for (auto& a : atoms) {
        lastStyle = a.span->style;
        if (a.lineBreak) {
            b.Flush(lastStyle);
            continue;
        }
        if (a.space && b.line.empty() && b.lineIndex > 0 && wrap && !layout.lineWidths.empty()) {
            // A space that starts a wrapped line is dropped; one after an explicit break stays.
        }
        // Spaces are accepted even past the edge, since Flush trims them from the line's end. With
        // a width of 100, a word of 60, a space of 10 and a word of 50 make 120, so the second
        // word wraps and the first line measures 60. The 0.001 absorbs rounding in the summed
        // widths.
        if (!wrap || b.x + a.width <= wrapWidth + 0.001f || a.space) {
            b.x += a.width;
            b.line.push_back(std::move(a));
            continue;
        }
        // From here the line is empty, which the word-splitting code below needs because it
        // assigns `b.x` instead of adding to it.
        if (!b.line.empty()) b.Flush(lastStyle);
        // A sprite wider than the line cannot be split, so it is placed anyway.
        if (a.width <= wrapWidth + 0.001f || a.sprite >= 0) {
            b.x += a.width;
            b.line.push_back(std::move(a));
            continue;
        }
        // A word wider than the line: break it between code points.
        std::string_view word = a.text;
        size_t pos = 0;
        std::string piece;
        float pieceWidth = 0;
        while (pos < word.size()) {
            size_t start = pos;
            ReadCodePoint(word, pos);
            std::string_view cp = word.substr(start, pos - start);
            float w = measurer.Measure(cp, a.span->style.size, a.span->style.bold).x;
            // The empty check puts at least one code point on each line, even when it is wider
            // than `wrapWidth`; otherwise a blank line would be flushed first. With a width of 25
            // and six letters of 10 each, the pieces are two letters long.
            if (!piece.empty() && pieceWidth + w > wrapWidth + 0.001f) {
                b.line.push_back({a.span, piece, false, false, -1, pieceWidth});
                b.x = pieceWidth;
                b.Flush(lastStyle);
                piece.clear();
                pieceWidth = 0;
            }
            piece.append(cp);
            pieceWidth += w;
        }
        // The last piece stays pending, so following atoms can continue on its line.
        if (!piece.empty()) {
            b.line.push_back({a.span, piece, false, false, -1, pieceWidth});
            b.x = pieceWidth;
        }
    }
    // Writes the unfinished line, and also a blank one for empty input or after a final break, so
    // "a\n" has two lines. Reading `lineBreak` from an atom that was moved out is fine, since
    // moving a bool leaves it unchanged.
    if (!b.line.empty() || atoms.empty() || atoms.back().lineBreak) b.Flush(lastStyle);
    return layout;
}

} // namespace engine
