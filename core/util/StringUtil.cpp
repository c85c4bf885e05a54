// StringUtil: builders reused for the run; Rabin-Karp over UTF-16 units with every hash hit confirmed.
#include "core/util/StringUtil.h"

#include <cstdint>

#include "engine/loop/Application.h"
#include "engine/text/UnicodeCategory.h"
#include "engine/text/Utf.h"

namespace {
/// The two shared builders of the current run, kept by the Application.
struct Builders {
    // Reserving up front lets joins of up to 1024 bytes run without growing the buffer.
    Builders() {
        for (std::string& b : builders) b.reserve(1024);
    }
    std::string builders[2];
};
// Slot 0 serves the ConCatGCSafe overloads and slot 1 serves GetStringBuilder, so joining strings
// does not disturb a text being built in the other.
std::string& Builder(int which) { return engine::ApplicationStore<Builders>().builders[which]; }
} // namespace

std::string StringUtil::ConCatGCSafe(std::string_view a, std::string_view b) {
    std::string& s = Builder(0);
    s.clear();
    s.append(a).append(b);
    // Returns a copy, so the next join, which clears the same builder, cannot change an earlier
    // result.
    return s;
}

std::string StringUtil::ConCatGCSafe(std::string_view a, std::string_view b, std::string_view c) {
    std::string& s = Builder(0);
    s.clear();
    s.append(a).append(b).append(c);
    return s;
}

std::string StringUtil::ConCatGCSafe(std::string_view a, std::string_view b, std::string_view c, std::string_view d) {
    std::string& s = Builder(0);
    s.clear();
    s.append(a).append(b).append(c).append(d);
    return s;
}

std::string StringUtil::ConCatGCSafe(std::string_view a, std::string_view b, std::string_view c,
                                     std::span<const std::string_view> rest) {
    std::string& s = Builder(0);
    s.clear();
    s.append(a).append(b).append(c);
    for (std::string_view part : rest) s.append(part);
    return s;
}

std::string& StringUtil::GetStringBuilder() {
    std::string& s = Builder(1);
    s.clear();
    return s;
}

bool StringUtil::IsEmptyOrWhiteSpace(std::string_view text) {
    // ReadCodePoint moves pos past the character it reads, which is why the loop has no increment
    // of its own.
    for (size_t pos = 0; pos < text.size();) {
        if (!engine::IsWhiteSpace(engine::ReadCodePoint(text, pos))) return false;
    }
    return true;
}

std::string StringUtil::RemoveWhiteSpace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        // Remembers where the character began so that its original bytes can be copied whole, even
        // when it takes several.
        const size_t start = pos;
        const char32_t cp = engine::ReadCodePoint(text, pos);
        if (!engine::IsWhiteSpace(cp)) out.append(text.substr(start, pos - start));
    }
    return out;
}

std::string StringUtil::ToJsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test keeps a lone backslash at the end of the text. Other escapes, such as
        // backslash-n, pass through unchanged.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
            out.push_back('"');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Keeps a hash of the current m-unit window and compares units only when it equals the pattern's
// hash. Searching "aa" in "aaa" gives 0 and 1, because the window moves one unit at a time even
// after a match.
std::vector<int> StringUtil::SearchString(std::u16string_view source, std::u16string_view pattern) {
    constexpr int64_t M = 100007;
    constexpr int64_t B = 65536;
    std::vector<int> found;
    const size_t n = source.size();
    const size_t m = pattern.size();
    if (m == 0 || n < m) return found;
    int64_t hp = 0;
    int64_t hs = 0;
    int64_t power = 1; // B^(m-1) mod M
    for (size_t i = 0; i < m; ++i) {
        hp = (hp * B + pattern[i]) % M;
        hs = (hs * B + source[i]) % M;
        // Skipping the last round leaves the exponent at m-1, the weight of the window's first
        // unit; for a one-unit pattern it stays 1.
        if (i + 1 < m) power = power * B % M;
    }
    auto matches = [&](size_t at) { return source.compare(at, m, pattern) == 0; };
    if (hs == hp && matches(0)) found.push_back(0);
    for (size_t i = 1; i + m <= n; ++i) {
        // Drops the unit leaving on the left, shifts, then adds the one entering on the right.
        // Adding M keeps the difference from going negative. For "b" in "ab" the hash goes from 97
        // to (97 - 97) * B + 98 = 98, which matches at index 1.
        hs = ((hs - power * source[i - 1] % M + M) % M * B + source[i + m - 1]) % M;
        if (hs == hp && matches(i)) found.push_back(static_cast<int>(i));
    }
    return found;
}

std::vector<int> StringUtil::SearchString(std::string_view source, std::string_view pattern) {
    // The indices count UTF-16 units of the converted text, not bytes of the UTF-8 arguments: a
    // match after one Hangul syllable is at 1, though its byte offset is 3.
    return SearchString(engine::Utf8ToUtf16(source), engine::Utf8ToUtf16(pattern));
}
