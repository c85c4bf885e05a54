// Composite formatting: a single pass over the text; faults in table texts are kept visible, never thrown.
#include "engine/text/TextFormat.h"

#include "engine/base/Log.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Utf.h"

namespace engine {
namespace {

// Expands placeholders in one left-to-right scan, copying ordinary text and doubled braces as it
// goes. For each placeholder FormatWith parses index, alignment and format, has the argument
// append its text to a scratch string, then pads that. A malformed placeholder or one without an
// argument stays in the output as written, with a warning, so the scan goes on to the end.
constexpr size_t kMaxIndexDigits = 6;
constexpr int kMaxAlignment = 1000; // table text must not be able to ask for megabytes of padding

// The key is the composite text alone, not the problem, so different faults in one text share a
// key.
void WarnOnce(std::string_view composite, std::string_view problem) {
    Log::WarningOnce(std::string("Format: ") + std::string(composite),
                     "Format: " + std::string(problem) + " in \"" + std::string(composite) + "\"");
}

} // namespace

// Numbers go through a local string because the format functions overwrite their output while this
// one appends. On an unfit number format the default text is still appended and false returned; a
// custom formatter that fails under the guard appends nothing. Text and bool arguments ignore the
// format.
bool FormatArg::AppendTo(std::string& out, std::string_view format) const {
    std::string text;
    bool ok = true;
    switch (_kind) {
    case Kind::Int: ok = FormatInteger(_i, format, text); break;
    case Kind::UInt: ok = FormatUnsigned(_u, format, text); break;
    case Kind::Float: ok = FormatFloat(_f, format, text); break;
    case Kind::Double: ok = FormatDouble(_d, format, text); break;
    case Kind::Bool: text = _i ? "True" : "False"; break;
    case Kind::Text: out.append(_text); return true;
    case Kind::Custom:
        if (!Log::Guarded("FormatValue", [&] { text = _customFormat(_custom, format); })) return false;
        break;
    }
    out += text;
    return ok;
}

std::string FormatWith(std::string_view composite, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(composite.size() + 16 * args.size());
    const size_t n = composite.size();
    size_t i = 0;
    while (i < n) {
        const char c = composite[i];
        if (c == '}') {
            if (i + 1 < n && composite[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            WarnOnce(composite, "unmatched '}'");
            out.push_back('}');
            ++i;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && composite[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // A placeholder: {index[,alignment][:format]}
        const size_t start = i;
        size_t p = i + 1;
        // Writes only the '{' and resumes just behind it, so the rest is scanned again as plain
        // text. "{x}" thus comes out unchanged, its '}' passing through the unmatched branch.
        auto keepRaw = [&](std::string_view problem) {
            WarnOnce(composite, problem);
            out.push_back('{');
            i = start + 1;
        };
        while (p < n && composite[p] == ' ') ++p;
        size_t index = 0;
        size_t digits = 0;
        while (p < n && composite[p] >= '0' && composite[p] <= '9' && digits < kMaxIndexDigits) {
            index = index * 10 + static_cast<size_t>(composite[p] - '0');
            ++p;
            ++digits;
        }
        while (p < n && composite[p] == ' ') ++p;
        // A digit left over here means the index exceeded kMaxIndexDigits; it is refused, not cut
        // short to a different index.
        if (digits == 0 || (p < n && composite[p] >= '0' && composite[p] <= '9')) {
            keepRaw("malformed placeholder");
            continue;
        }
        int alignment = 0;
        if (p < n && composite[p] == ',') {
            ++p;
            while (p < n && composite[p] == ' ') ++p;
            bool left = false;
            if (p < n && composite[p] == '-') {
                left = true;
                ++p;
            }
            size_t alignDigits = 0;
            while (p < n && composite[p] >= '0' && composite[p] <= '9') {
                // Growth stops once the limit is reached, so a long run of digits cannot overflow
                // the int. "99999" stops at 9999 and is clamped to 1000 below, while the remaining
                // digits are still consumed.
                if (alignment < kMaxAlignment) alignment = alignment * 10 + (composite[p] - '0');
                ++p;
                ++alignDigits;
            }
            if (alignDigits == 0) {
                keepRaw("malformed alignment");
                continue;
            }
            alignment = std::min(alignment, kMaxAlignment);
            if (left) alignment = -alignment;
            while (p < n && composite[p] == ' ') ++p;
        }
        std::string_view format;
        if (p < n && composite[p] == ':') {
            const size_t formatStart = ++p;
            while (p < n && composite[p] != '}' && composite[p] != '{') ++p;
            format = composite.substr(formatStart, p - formatStart);
        }
        if (p >= n || composite[p] != '}') {
            keepRaw("unclosed placeholder");
            continue;
        }
        const std::string_view raw = composite.substr(start, p + 1 - start);
        // Moves past the placeholder before the argument is looked up, so both outcomes below
        // continue behind it.
        i = p + 1;
        if (index >= args.size()) {
            WarnOnce(composite, "placeholder " + std::string(raw) + " has no argument");
            out.append(raw);
            continue;
        }
        std::string value;
        // A false result only warns; whatever text was appended is still padded and written.
        if (!args[index].AppendTo(value, format)) {
            WarnOnce(composite, "format \"" + std::string(format) + "\" does not fit argument " + std::to_string(index));
        }
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        // Width is measured in code points, not bytes, so multi-byte characters do not shorten the
        // padding. 42 under "{0,5}" gets three spaces in front, under "{0,-5}" three behind;
        // longer text is never cut.
        const size_t length = CodePointCount(value);
        if (length < width && alignment > 0) out.append(width - length, ' ');
        out += value;
        if (length < width && alignment < 0) out.append(width - length, ' ');
    }
    return out;
}

} // namespace engine
