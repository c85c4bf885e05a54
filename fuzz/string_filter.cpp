// Fuzz target: the banned-word test, the masking and the nickname rule over arbitrary UTF-8 (chat lines and
// names come from other players).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/UiTables.h"
#include "engine/text/Utf.h"
#include "player/filter/StringFilter.h"

namespace {
WordFilterTable_WordFilterData Row(std::string group, int idx, std::string word) {
    WordFilterTable_WordFilterData row;
    row.word_group = std::move(group);
    row.attr_fuckyou_idx = idx;
    row.word = std::move(word);
    return row;
}
void Check(bool ok) {
    if (!ok) std::abort();
}
} // namespace

// Input: "<word>\n<text>"; the word joins a small fixed list under a group of its own first byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t cut = all.find('\n');
    const std::string_view word = cut == std::string_view::npos ? std::string_view() : all.substr(0, cut);
    const std::string_view text = cut == std::string_view::npos ? all : all.substr(cut + 1);

    std::vector<WordFilterTable_WordFilterData> rows{Row("a", 1, "abc"), Row("a", 2, "aa"), Row("바", 1, "바보")};
    if (!word.empty()) rows.push_back(Row(std::string(word.substr(0, 1)), 1, std::string(word)));
    StringFilter filter;
    filter.SetWordRows(rows);

    const std::string masked = filter.ValidSlang(text);
    // Masking never changes the length in UTF-16 units, and a refused-free text comes back as it was.
    Check(engine::Utf8ToUtf16(masked).size() == engine::Utf8ToUtf16(text).size());
    if (!filter.IsValidSlang(text)) Check(masked == text);
    const bool accepted = filter.IsAcceptableNickname(text);
    if (accepted) {
        const size_t units = engine::Utf16Length(text);
        Check(units >= StringFilter::NicknameMinLength && units <= StringFilter::NicknameMaxLength);
    }
    filter.IsFiltering(text, StringFilter::STRING_FILTER_TYPE::ALL);
    filter.IsContainsEmoji(text);
    return 0;
}
