// StringUtil: shared text builders, white-space tests, and the rolling-hash substring search of the word filter.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

class StringFilter;

/// Main thread only: the builders and the filter are shared within a run (the current Application keeps them), not
/// guarded.
class StringUtil {
public:
    /// The run's one shared word and character filter. It is the player's word filter, so it is defined beside it
    /// (player/filter/StringFilter.cpp): this floor only names it.
    static StringFilter& Filter();

    /// The parts joined, built in one shared builder of 1024 characters (only the result is allocated).
    static std::string ConCatGCSafe(std::string_view a, std::string_view b);
    static std::string ConCatGCSafe(std::string_view a, std::string_view b, std::string_view c);
    static std::string ConCatGCSafe(std::string_view a, std::string_view b, std::string_view c, std::string_view d);
    static std::string ConCatGCSafe(std::string_view a, std::string_view b, std::string_view c,
                                    std::span<const std::string_view> rest);
    /// The second shared builder, emptied; take its text before anyone else asks for it.
    static std::string& GetStringBuilder();

    /// True for empty or white-space-only text.
    static bool IsEmptyOrWhiteSpace(std::string_view text);
    /// The text without any (Unicode) white-space character.
    static std::string RemoveWhiteSpace(std::string_view text);
    /// Every backslash-quote pair becomes a plain quote.
    static std::string ToJsonString(std::string_view text);
    /// Every start index (in UTF-16 units) of `pattern` in `source`, overlaps included, ascending;
    /// empty when the pattern is longer than the source or empty.
    static std::vector<int> SearchString(std::u16string_view source, std::u16string_view pattern);
    static std::vector<int> SearchString(std::string_view source, std::string_view pattern);
};
