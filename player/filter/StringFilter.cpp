// StringFilter: range tables for the character classes, and the banned-word search and masking over UTF-16 units.
#include "player/filter/StringFilter.h"

#include <algorithm>
#include <cstdio>

#include "core/singleton/SingletonRoot.h"
#include "core/util/StringUtil.h"
#include "data/tables/TableManager.h"
#include "data/tables/UiTables.h"
#include "engine/loop/Application.h"
#include "engine/text/UnicodeCategory.h"
#include "engine/text/Utf.h"

namespace {

struct CodeRange {
    char32_t from;
    char32_t to;
};

// The classes in ascending flag value; NONE's single U+0000 fragment can never be selected (no bit).
struct ClassRanges {
    int flag;
    std::span<const CodeRange> ranges;
};

constexpr CodeRange kWhiteSpace[] = {{0x20, 0x20}};
constexpr CodeRange kSymbol[] = {{0x01, 0x2F}, {0x3A, 0x40}, {0x7B, 0x301F}};
constexpr CodeRange kNumber[] = {{0x30, 0x39}};
constexpr CodeRange kEnglish[] = {{0x41, 0x5A}, {0x61, 0x7A}};
constexpr CodeRange kKorean[] = {{0xAC00, 0xD7AF}};
constexpr CodeRange kJamo[] = {{0x3131, 0x318F}};
constexpr CodeRange kJapanese[] = {{0x3040, 0x309F}, {0x30A0, 0x30FF}, {0x31F0, 0x31FF}};
constexpr CodeRange kChinese[] = {{0x4E00, 0x9FFF}, {0x3400, 0x4DBF}, {0xF900, 0xFAFF}};

constexpr ClassRanges kClasses[] = {
    {2, kWhiteSpace}, {4, kSymbol}, {8, kNumber}, {16, kEnglish}, {32, kKorean},
    {64, kJamo},      {128, kJapanese}, {256, kChinese},
};

// The characters the emoji pattern lets through; anything else (every unit outside the basic plane included,
// since surrogate halves are not listed) counts as emoji-like.
constexpr CodeRange kEmojiAllowed[] = {
    {0xA0, 0xA0},     {'^', '^'},       {0x01, 0x2F},     {0x3A, 0x40},     {0x7B, 0x301F},   {0x30, 0x39},
    {0x41, 0x5A},     {0x61, 0x7A},     {0x3131, 0x318F}, {0xAC00, 0xD7AF}, {0x3040, 0x309F}, {0x30A0, 0x30FF},
    {0x31F0, 0x31FF}, {0x4E00, 0x9FFF}, {0x3400, 0x4DBF}, {0xF900, 0xFAFF},
};

bool InRanges(char32_t cp, std::span<const CodeRange> ranges) {
    for (const CodeRange& r : ranges)
        if (cp >= r.from && cp <= r.to) return true;
    return false;
}

bool Selected(int flag, StringFilter::STRING_FILTER_TYPE type) { return (flag & static_cast<int>(type)) != 0; }

// Lower-cases unit by unit so every position of the result is the position of the source; a mapping that
// would leave the basic plane keeps the unit as it is.
std::u16string LowerUnits(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& unit : out) {
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;
        const char32_t lower = engine::ToLower(unit);
        if (lower <= 0xFFFF && (lower < 0xD800 || lower > 0xDFFF)) unit = static_cast<char16_t>(lower);
    }
    return out;
}

bool Contains(std::u16string_view text, std::u16string_view part) {
    return !part.empty() && !StringUtil::SearchString(text, part).empty();
}

} // namespace

std::string StringFilter::GetRegexPattern(STRING_FILTER_TYPE include_type) {
    if (include_type == STRING_FILTER_TYPE::NONE) return {};
    std::string pattern = "[";
    char buffer[32];
    for (const ClassRanges& c : kClasses) {
        if (!Selected(c.flag, include_type)) continue;
        for (const CodeRange& r : c.ranges) {
            if (r.from == r.to)
                std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(r.from));
            else
                std::snprintf(buffer, sizeof buffer, "\\u%04X-\\u%04X", static_cast<unsigned>(r.from),
                              static_cast<unsigned>(r.to));
            pattern += buffer;
        }
    }
    pattern += "]";
    return pattern;
}

bool StringFilter::IsFiltering(std::string_view input, STRING_FILTER_TYPE type) const {
    if (type == STRING_FILTER_TYPE::NONE) return false;
    for (size_t pos = 0; pos < input.size();) {
        const char32_t cp = engine::ReadCodePoint(input, pos);
        for (const ClassRanges& c : kClasses)
            if (Selected(c.flag, type) && InRanges(cp, c.ranges)) return true;
    }
    return false;
}

bool StringFilter::IsContainsEmoji(char16_t input) const {
    switch (engine::GetUnicodeCategory(input)) {
    case engine::UnicodeCategory::NonSpacingMark:
    case engine::UnicodeCategory::Surrogate:
    case engine::UnicodeCategory::ModifierSymbol:
    case engine::UnicodeCategory::OtherSymbol: return true;
    default: return false;
    }
}

bool StringFilter::IsContainsEmoji(std::string_view input) const {
    for (size_t pos = 0; pos < input.size();)
        if (!InRanges(engine::ReadCodePoint(input, pos), kEmojiAllowed)) return true;
    return false;
}

void StringFilter::SetWordRows(std::span<const WordFilterTable_WordFilterData> rows) {
    _groups.clear();
    for (const WordFilterTable_WordFilterData& row : rows) {
        std::u16string group = engine::Utf8ToUtf16(row.word_group);
        auto it = std::find_if(_groups.begin(), _groups.end(), [&](const WordGroup& g) { return g.group == group; });
        if (it == _groups.end()) it = _groups.insert(_groups.end(), WordGroup{std::move(group), {}});
        // An empty word would match everywhere; a table slip must not mask every line.
        if (!row.word.empty()) it->words.push_back(engine::Utf8ToUtf16(row.word));
    }
    _wordsLoaded = true;
}

namespace {
/// The shared filter of the current run, kept by the Application.
struct SharedFilter {
    StringFilter filter;
};
} // namespace

StringFilter& StringUtil::Filter() { return engine::ApplicationStore<SharedFilter>().filter; }

void StringFilter::ReloadWordTable() {
    _wordsLoaded = false;
    _groups.clear();
    EnsureWords();
}

void StringFilter::EnsureWords() {
    if (_wordsLoaded) return;
    if (!SingletonRoot::IsRunning() || TableManager::IsNull()) return;
    const WordFilterTable* table = TableManager::Instance().WordFilterTableData();
    if (!table || table->Infos.empty()) return; // not loaded yet: look again next time
    SetWordRows(table->Infos);
}

bool StringFilter::IsValidSlang(std::string_view input) {
    EnsureWords();
    const std::u16string lowered = LowerUnits(engine::Utf8ToUtf16(input));
    for (const WordGroup& g : _groups) {
        if (g.group.size() > lowered.size() || !Contains(lowered, g.group)) continue;
        for (const std::u16string& word : g.words)
            if (Contains(lowered, word)) return true;
    }
    return false;
}

std::string StringFilter::ValidSlang(std::string_view input) {
    EnsureWords();
    std::u16string result = engine::Utf8ToUtf16(input);
    // Every word is searched in the unmasked lower-cased text and the hits are united, so overlapping words
    // (of one group or of several) mask exactly the characters they cover and the length never changes.
    const std::u16string search = LowerUnits(result);
    std::vector<bool> mask;
    for (const WordGroup& g : _groups) {
        if (g.group.size() > search.size() || !Contains(search, g.group)) continue;
        for (const std::u16string& word : g.words) {
            for (const int at : StringUtil::SearchString(search, word)) {
                if (mask.empty()) mask.assign(result.size(), false);
                std::fill_n(mask.begin() + at, word.size(), true);
            }
        }
    }
    if (mask.empty()) return std::string(input);
    for (size_t i = 0; i < result.size(); ++i)
        if (mask[i]) result[i] = ValidChangeText;
    return engine::Utf16ToUtf8(result);
}

std::u16string StringFilter::ReplaceValidText(std::u16string_view source, int textLengt, std::span<const int> index) {
    std::u16string out(source);
    if (textLengt <= 0) return out;
    const size_t n = out.size();
    for (const int at : index) {
        if (at < 0 || static_cast<size_t>(at) >= n) continue;
        const size_t end = std::min(n, static_cast<size_t>(at) + static_cast<size_t>(textLengt));
        std::fill(out.begin() + at, out.begin() + static_cast<std::ptrdiff_t>(end), ValidChangeText);
    }
    return out;
}

bool StringFilter::IsAcceptableNickname(std::string_view name) {
    if (StringUtil::IsEmptyOrWhiteSpace(name)) return false;
    const size_t length = engine::Utf16Length(name);
    if (length < NicknameMinLength || length > NicknameMaxLength) return false;
    if (IsFiltering(name, STRING_FILTER_TYPE::KOREAN_JAMO)) return false;
    return !IsValidSlang(name);
}
