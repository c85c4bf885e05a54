// Numeric formats over a decimal digit string, so integers are exact and fractions round once.
#include "engine/text/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

/// |value| = 0.d1 d2 d3 ... x 10^intCount; digits carry no leading zeros ("" is zero).
struct Decimal {
    // Kept apart from the digits and not reset by rounding, so -0.001 can become a negative zero;
    // Fixed and RenderCustom test IsZero() too before they write '-'.
    bool negative = false;
    std::string digits;
    // Place of the point counted from the first digit: 1234.5 is "12345" with 4, 1500 is "15" with
    // 4, and 0.05 is "5" with -1.
    int intCount = 0;

    bool IsZero() const { return digits.empty(); }
    void Trim() {
        size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0') ++lead;
        // Each leading zero removed moves the point: "050" with intCount 1 becomes "5" with 0,
        // still 0.5. Trailing zeros carry no value, so dropping them leaves intCount alone.
        digits.erase(0, lead);
        intCount -= static_cast<int>(lead);
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        if (digits.empty()) intCount = 0;
    }
    /// Keeps `decimals` fraction digits, rounding the rest half away from zero.
    void Round(int decimals) {
        // The number of stored digits that survive: 1234.56 to one decimal keeps 4 + 1 = 5 of its
        // six.
        const int keep = intCount + decimals;
        if (keep >= static_cast<int>(digits.size())) return;
        // The first digit lies below the rounding digit, so the value is under half a unit: 0.004
        // to one decimal gives keep -1 and becomes zero. A keep of 0 must go on, since 0.05 to one
        // decimal becomes 0.1.
        if (keep < 0) {
            digits.clear();
            intCount = 0;
            return;
        }
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            // The carry runs left through the nines. 9.99 to one decimal keeps "99", which turns
            // into "00"; the '1' put in front and the raised intCount then make it 10.
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
            if (i >= 0) {
                ++digits[static_cast<size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++intCount;
            }
        }
        Trim();
    }
};

Decimal FromUnsigned(uint64_t v, bool negative) {
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(v);
    d.intCount = static_cast<int>(d.digits.size());
    d.Trim();
    return d;
}

Decimal FromInteger(int64_t v) {
    const bool negative = v < 0;
    // Negating in unsigned arithmetic keeps the lowest int64_t value defined, as its magnitude
    // does not fit the signed type.
    const uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return FromUnsigned(magnitude, negative);
}

/// `significant` digits of a finite double, from printf's correctly rounded scientific form.
Decimal FromDouble(double v, int significant) {
    Decimal d;
    // signbit also sees the sign of -0.0, which `v < 0` would miss; General shows it as "-0".
    d.negative = std::signbit(v);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
    // The value must be finite, because "inf" and "nan" contain no 'e' to find. FormatDouble and
    // FormatFloat pass such values to NonFinite first.
    const char* e = std::strchr(buf, 'e');
    for (const char* p = buf; p < e; ++p) {
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    }
    // printf puts one digit before the point and Decimal puts none, hence the + 1: 1234.5 prints
    // with exponent 3 and gets intCount 4.
    d.intCount = std::atoi(e + 1) + 1;
    d.Trim();
    return d;
}

/// The shortest digits that read back to the same value (the default text of a fraction).
template <class F> Decimal Shortest(F v, int maxDigits) {
    // Tries one digit, then two, and so on until the text reads back equal. 17 digits suffice for
    // a double and 9 for a float, so the last try needs no match.
    for (int p = 1; p <= maxDigits; ++p) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(v));
        F back;
        // A float must be read back as a float: 0.1f then passes with the single digit 1, though
        // widened to double it is about 0.10000000149.
        if constexpr (sizeof(F) == sizeof(float)) back = std::strtof(buf, nullptr);
        else back = std::strtod(buf, nullptr);
        if (back == v || p == maxDigits) return FromDouble(static_cast<double>(v), p);
    }
    return FromDouble(static_cast<double>(v), maxDigits);
}

// Digits before the point, with the trimmed zeros put back: "15" with intCount 4 gives "1500".
// Below 1 the result is empty, and each caller decides whether to show a 0.
std::string IntegerPart(const Decimal& d) {
    if (d.intCount <= 0) return {};
    std::string s = d.digits.substr(0, std::min(d.digits.size(), static_cast<size_t>(d.intCount)));
    s.append(static_cast<size_t>(d.intCount) - s.size(), '0');
    return s;
}

// Digits after the point, with the zeros that a negative intCount stands for: "5" with -1 gives
// "05", the fraction of 0.05. A whole number gives an empty text.
std::string FractionPart(const Decimal& d) {
    std::string s;
    if (d.intCount < 0) s.append(static_cast<size_t>(-d.intCount), '0');
    if (static_cast<int>(d.digits.size()) > d.intCount) s += d.digits.substr(static_cast<size_t>(std::max(0, d.intCount)));
    return s;
}

std::string Grouped(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        out.push_back(digits[i]);
        // Counting the digits still to come places commas from the right: in "1234567" they follow
        // the 1 (6 left) and the 4 (3 left).
        const size_t left = digits.size() - 1 - i;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    return out;
}

/// Fixed text with `decimals` digits: "1234.50", grouped "1,234.50".
std::string Fixed(Decimal d, int decimals, bool group) {
    // Rounding comes before the split and the sign, since it can change both: with two decimals
    // 9.996 becomes "10.00" and -0.001 becomes "0.00".
    d.Round(decimals);
    std::string integer = IntegerPart(d);
    if (integer.empty()) integer.assign(1, '0');
    std::string out = (d.negative && !d.IsZero()) ? "-" : "";
    out += group ? Grouped(integer) : integer;
    if (decimals > 0) {
        std::string frac = FractionPart(d);
        frac.resize(static_cast<size_t>(decimals), '0');
        out += '.' + frac;
    }
    return out;
}

/// The default text: fixed for ordinary magnitudes, "1.5E+20" beyond.
std::string General(const Decimal& d) {
    if (d.IsZero()) return d.negative ? "-0" : "0";
    const int exponent = d.intCount - 1;
    std::string out = d.negative ? "-" : "";
    // 1E+15 is the first power of ten in the exponent form, and 0.00001 (exponent -5) is the last
    // small one written out; 0.000001 gives "1E-06".
    if (exponent >= 15 || exponent < -5) {
        out += d.digits[0];
        if (d.digits.size() > 1) out += '.' + d.digits.substr(1);
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + buf;
    }
    std::string integer = IntegerPart(d);
    out += integer.empty() ? "0" : integer;
    const std::string frac = FractionPart(d);
    if (!frac.empty()) out += '.' + frac;
    return out;
}

// Accepts one letter followed by at most two digits, such as "D2" or "N10"; everything else is
// left to the custom formats. A precision of -1 means none was given, which differs from an
// explicit 0.
bool IsStandard(std::string_view format, char& letter, int& precision) {
    if (format.empty() || format.size() > 3) return false;
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    precision = -1;
    if (format.size() > 1) {
        precision = 0;
        for (char p : format.substr(1)) {
            if (p < '0' || p > '9') return false;
            precision = precision * 10 + (p - '0');
        }
    }
    // Clearing bit 0x20 turns an ASCII lower-case letter into upper case, so one switch serves
    // both.
    letter = static_cast<char>(c & ~0x20);
    return true;
}

// ---- custom numeric formats ----

/// Splits at unquoted ';' into at most three sections.
int Sections(std::string_view format, std::string_view (&out)[3]) {
    int n = 0;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            // Skips the escaped character, so an escaped ';' or quote neither splits nor opens a
            // quotation.
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';' && n < 2) {
            // Once two separators are found, a further ';' stays in the third section as text,
            // which keeps n within the array.
            out[n++] = format.substr(start, i - start);
            start = i + 1;
        }
    }
    out[n++] = format.substr(start);
    return n;
}

struct CustomLayout {
    int intPlaceholders = 0;
    // Integer digits to show at least, padded with zeros; counted from the first '0' to the point,
    // so "#0##" demands 3.
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    bool group = false;
    int scale = 0;   // powers of 1000 divided out by commas before the point
    int percent = 0; // '%' multiplies by 100 each
    int permille = 0;
};

// Collects what RenderCustom must know before it writes the first digit. Both skip quotes and
// escapes alike; if they differed, the placeholder counts would no longer match the digits laid
// out.
CustomLayout Analyse(std::string_view s) {
    CustomLayout l;
    bool afterPoint = false;
    int firstZero = -1;
    int pendingCommas = 0;
    bool seenDigit = false;
    char quote = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        switch (c) {
        case '\\': ++i; break;
        case '\'':
        case '"': quote = c; break;
        case '0':
        case '#':
            if (afterPoint) {
                ++l.maxFrac;
                // The last '0' sets the minimum, so "0.#0#" shows at least 2 and at most 3
                // fraction digits.
                if (c == '0') l.minFrac = l.maxFrac;
            } else {
                // A comma means grouping only when a digit placeholder follows it. In "#,##0" the
                // second '#' confirms it; in "0,," nothing does, and both commas become scale.
                if (pendingCommas && seenDigit) l.group = true;
                pendingCommas = 0;
                if (c == '0' && firstZero < 0) firstZero = l.intPlaceholders;
                ++l.intPlaceholders;
                seenDigit = true;
            }
            break;
        case ',':
            if (!afterPoint && seenDigit) ++pendingCommas;
            break;
        case '.':
            if (!afterPoint) {
                afterPoint = true;
                l.scale += pendingCommas;
                pendingCommas = 0;
            }
            break;
        case '%': ++l.percent; break;
        default:
            if (static_cast<unsigned char>(c) == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
                static_cast<unsigned char>(s[i + 2]) == 0xB0) {
                ++l.permille; // U+2030 per mille sign
                i += 2;
            }
            break;
        }
    }
    // Without a point, commas at the end of the section scale as well: "0,," shows 1234567890 as
    // 1235.
    if (!afterPoint) l.scale += pendingCommas;
    l.minInt = firstZero < 0 ? 0 : l.intPlaceholders - firstZero;
    return l;
}

// Fits the scaled and rounded value to the section in a second walk over its text. Digits replace
// placeholders, quoted and escaped characters are copied, and other characters pass through,
// including '%' and the bytes of the per mille sign.
std::string RenderCustom(std::string_view s, Decimal d, bool showSign) {
    const CustomLayout l = Analyse(s);
    // Percent, per mille and scaling commas only move the point, and they do so before rounding:
    // 0.125 under "0%" gets intCount 2, which is 12.5, and rounds to 13.
    d.intCount += 2 * l.percent + 3 * l.permille - 3 * l.scale;
    d.Round(l.maxFrac);
    std::string integer = IntegerPart(d);
    if (static_cast<int>(integer.size()) < l.minInt) integer.insert(0, static_cast<size_t>(l.minInt) - integer.size(), '0');
    std::string frac = FractionPart(d);
    if (static_cast<int>(frac.size()) > l.maxFrac) frac.resize(static_cast<size_t>(l.maxFrac));
    while (static_cast<int>(frac.size()) > l.minFrac && frac.back() == '0') frac.pop_back();
    frac.resize(std::max(frac.size(), static_cast<size_t>(l.minFrac)), '0');

    std::string out;
    // The sign goes ahead of the section's literals too: -5 under "$0" gives "-$5". A value
    // rounded to zero gets none.
    if (showSign && d.negative && !d.IsZero()) out.push_back('-');
    const int L = static_cast<int>(integer.size());
    const int P = l.intPlaceholders;
    auto emitDigit = [&](int idx) {
        out.push_back(integer[static_cast<size_t>(idx)]);
        // Grouping follows the integer digits still to come, not the position of the comma in the
        // format.
        const int left = L - 1 - idx;
        if (l.group && left > 0 && left % 3 == 0) out.push_back(',');
    };
    int k = 0;
    int j = 0;
    bool afterPoint = false;
    char quote = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
            else out.push_back(c);
            continue;
        }
        switch (c) {
        case '\\':
            if (i + 1 < s.size()) out.push_back(s[++i]);
            break;
        case '\'':
        case '"': quote = c; break;
        case '0':
        case '#':
            if (afterPoint) {
                // Placeholders past the end of the fraction write nothing: 1.5 under "0.##" is
                // "1.5".
                if (j < static_cast<int>(frac.size())) out.push_back(frac[static_cast<size_t>(j)]);
                ++j;
            } else {
                // The first placeholder takes the digits that have no placeholder of their own:
                // 1234 under "0-0" gives "123" there and "4" at the second. With fewer digits than
                // placeholders the leading ones stay empty, so 7 under "#-#" is "-7".
                if (k == 0) {
                    for (int idx = 0; idx <= L - P; ++idx) emitDigit(idx);
                } else if (L - P + k >= 0) {
                    emitDigit(L - P + k);
                }
                ++k;
            }
            break;
        // Commas were already weighed by Analyse; the group separators come from emitDigit.
        case ',': break;
        case '.':
            if (!afterPoint) {
                afterPoint = true;
                // The point appears only with a fraction behind it, so 2 under "0.##" is "2".
                if (!frac.empty()) out.push_back('.');
            } else {
                out.push_back(c);
            }
            break;
        default: out.push_back(c); break;
        }
    }
    return out;
}

std::string Custom(std::string_view format, const Decimal& d) {
    std::string_view sections[3];
    const int n = Sections(format, sections);
    // The section is chosen on the value rounded as that section shows it.
    auto roundsToZero = [&](std::string_view s) {
        // Repeats the scaling and rounding of RenderCustom and must stay in step with it.
        Decimal r = d;
        const CustomLayout l = Analyse(s);
        r.intCount += 2 * l.percent + 3 * l.permille - 3 * l.scale;
        r.Round(l.maxFrac);
        return r.IsZero();
    };
    // The first section decides what counts as zero: 0.004 under "0.00;-0.00;none" shows "none".
    if (n == 3 && (d.IsZero() || roundsToZero(sections[0]))) return RenderCustom(sections[2], d, true);
    if (n >= 2 && d.negative && !d.IsZero()) {
        // An empty second section falls back to the first with an automatic sign, so -5 under
        // "0;;none" is "-5". A filled one must show the sign itself: "0;(0)" gives "(5)".
        if (sections[1].empty()) return RenderCustom(sections[0], d, true);
        return RenderCustom(sections[1], d, false);
    }
    return RenderCustom(sections[0], d, true);
}

// Takes two decimals because a fraction's default text uses its shortest digits while explicit
// formats work on fewer, fixed ones; for integers both are the same. `rawForHex` matters only to
// 'X'.
bool FormatDecimal(const Decimal& d, const Decimal& defaultForm, bool isIntegral, uint64_t rawForHex,
                   std::string_view format, std::string& out) {
    // The default text is stored first, so every `return false` below leaves it in `out`.
    if (isIntegral) {
        std::string digits = IntegerPart(d);
        std::string body = digits.empty() ? std::string(1, '0') : digits;
        if (d.negative && !d.IsZero()) body.insert(body.begin(), '-');
        out = std::move(body);
    } else {
        out = General(defaultForm);
    }
    if (format.empty()) return true;
    char letter = 0;
    int precision = -1;
    if (IsStandard(format, letter, precision)) {
        switch (letter) {
        case 'G':
        case 'R': return true;
        case 'D':
            if (!isIntegral) return false;
            {
                std::string digits = IntegerPart(d);
                if (digits.empty()) digits = "0";
                // Precision counts digits without the sign: -5 under "D3" is "-005".
                if (precision > 0 && static_cast<int>(digits.size()) < precision)
                    digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
                out = (d.negative && !d.IsZero() ? "-" : "") + digits;
            }
            return true;
        case 'N': out = Fixed(d, precision < 0 ? 2 : precision, true); return true;
        case 'F': out = Fixed(d, precision < 0 ? 2 : precision, false); return true;
        case 'X':
            if (!isIntegral) return false;
            {
                char buf[32];
                // Hex shows the 64-bit pattern, so -1 gives sixteen F's. The case comes from
                // format[0], as `letter` is already upper case.
                std::snprintf(buf, sizeof buf, format[0] == 'x' ? "%llx" : "%llX", static_cast<unsigned long long>(rawForHex));
                std::string hex = buf;
                if (precision > 0 && static_cast<int>(hex.size()) < precision)
                    hex.insert(0, static_cast<size_t>(precision) - hex.size(), '0');
                out = hex;
            }
            return true;
        // An unknown single letter fails here instead of being printed as custom literal text.
        default: return false;
        }
    }
    out = Custom(format, d);
    return true;
}

// Handles NaN and the infinities whatever the format is, since they have no digits to lay out. The
// infinity sign is written as UTF-8 bytes.
bool NonFinite(double v, std::string& out) {
    if (std::isnan(v)) {
        out = "NaN";
        return true;
    }
    if (std::isinf(v)) {
        out = v < 0 ? "-\xE2\x88\x9E" : "\xE2\x88\x9E";
        return true;
    }
    return false;
}

// ---- time spans ----

constexpr int64_t kTicksPerSecond = 10'000'000;

struct SpanParts {
    bool negative;
    uint64_t days, hours, minutes, seconds, fraction; // fraction in ticks (0..9999999)
};

SpanParts Split(int64_t ticks) {
    SpanParts p{};
    p.negative = ticks < 0;
    // Unsigned negation again, for the lowest tick count. The parts are magnitudes: 36615000000
    // ticks are 3661.5 seconds, split into 1 hour, 1 minute, 1 second and a fraction of 5000000.
    const uint64_t t = p.negative ? uint64_t(0) - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    p.fraction = t % kTicksPerSecond;
    const uint64_t totalSeconds = t / kTicksPerSecond;
    p.seconds = totalSeconds % 60;
    p.minutes = totalSeconds / 60 % 60;
    p.hours = totalSeconds / 3600 % 24;
    p.days = totalSeconds / 86400;
    return p;
}

std::string Padded(uint64_t v, int width) {
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
    return s;
}

// Leading zeros matter in a fraction: 5000 ticks must read "0005000".
std::string Fraction7(uint64_t fraction) { return Padded(fraction, 7); }

} // namespace

bool FormatInteger(int64_t value, std::string_view format, std::string& out) {
    const Decimal d = FromInteger(value);
    return FormatDecimal(d, d, true, static_cast<uint64_t>(value), format, out);
}

bool FormatUnsigned(uint64_t value, std::string_view format, std::string& out) {
    const Decimal d = FromUnsigned(value, false);
    return FormatDecimal(d, d, true, value, format, out);
}

bool FormatDouble(double value, std::string_view format, std::string& out) {
    if (NonFinite(value, out)) return true;
    // 15 digits hide binary noise before rounding: 1.005 is stored slightly below that value, yet
    // "F2" gives "1.01". The default text uses up to 17 so that it reads back exactly.
    return FormatDecimal(FromDouble(value, 15), Shortest(value, 17), false, 0, format, out);
}

bool FormatFloat(float value, std::string_view format, std::string& out) {
    if (NonFinite(value, out)) return true;
    return FormatDecimal(FromDouble(value, 7), Shortest(value, 9), false, 0, format, out);
}

bool FormatTimeSpanTicks(int64_t ticks, std::string_view format, std::string& out) {
    const SpanParts p = Split(ticks);
    const std::string sign = p.negative ? "-" : "";
    auto constant = [&] {
        std::string s = sign;
        if (p.days) s += std::to_string(p.days) + '.';
        s += Padded(p.hours, 2) + ':' + Padded(p.minutes, 2) + ':' + Padded(p.seconds, 2);
        if (p.fraction) s += '.' + Fraction7(p.fraction);
        return s;
    };
    // Set first as the fallback for an unknown format. One day, 2:03:04 and a half second give
    // "1.02:03:04.5000000"; "g" below gives "1:2:03:04.5".
    out = constant();
    if (format.empty() || format == "c" || format == "t" || format == "T") return true;
    if (format == "g") {
        std::string s = sign;
        if (p.days) s += std::to_string(p.days) + ':';
        s += std::to_string(p.hours) + ':' + Padded(p.minutes, 2) + ':' + Padded(p.seconds, 2);
        if (p.fraction) {
            // The fraction is not zero here, so the trimming loop stops before the text is empty.
            std::string f = Fraction7(p.fraction);
            while (f.back() == '0') f.pop_back();
            s += '.' + f;
        }
        out = s;
        return true;
    }
    if (format == "G") {
        out = sign + std::to_string(p.days) + ':' + Padded(p.hours, 2) + ':' + Padded(p.minutes, 2) + ':' +
              Padded(p.seconds, 2) + '.' + Fraction7(p.fraction);
        return true;
    }
    // Built apart from `out`, so a format that fails halfway leaves the default text whole. Parts
    // the format does not name are dropped: 3661.5 seconds under "mm" and "ss" show 01 and 01,
    // without the hour.
    std::string s;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        switch (c) {
        case 'd':
            if (run > 8) return false;
            s += Padded(p.days, static_cast<int>(run));
            break;
        case 'h':
        case 'm':
        case 's': {
            if (run > 2) return false;
            const uint64_t v = c == 'h' ? p.hours : c == 'm' ? p.minutes : p.seconds;
            s += Padded(v, static_cast<int>(run));
            break;
        }
        case 'f':
        case 'F': {
            if (run > 7) return false;
            // Cuts rather than rounds: a fraction of .1299 under "ff" is "12". 'F' also drops
            // trailing zeros and may leave nothing.
            std::string f = Fraction7(p.fraction).substr(0, run);
            if (c == 'F') {
                while (!f.empty() && f.back() == '0') f.pop_back();
            }
            s += f;
            break;
        }
        case '\\':
            if (i + 1 >= format.size()) return false;
            s += format[i + 1];
            i += 2;
            continue;
        case '\'':
        case '"': {
            const size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos) return false;
            s += format.substr(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        // Any other character must be escaped or quoted, even ':', so "hh:mm" fails.
        default: return false;
        }
        i += run;
    }
    out = s;
    return true;
}

// An unknown format still yields the default text, as FormatInteger fills `out` before it returns
// false.
std::string FormatNumber(int64_t value, std::string_view format) {
    std::string out;
    FormatInteger(value, format, out);
    return out;
}

std::string FormatNumber(double value, std::string_view format) {
    std::string out;
    FormatDouble(value, format, out);
    return out;
}

} // namespace engine
