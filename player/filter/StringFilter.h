// StringFilter: the name and chat filter (character classes, emoji-like characters, banned words).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct WordFilterTable_WordFilterData;

/// One instance is shared by the client (StringUtil::Filter()). Texts are UTF-8; lengths and positions are
/// counted in UTF-16 units, the unit game texts are measured in. Main thread only.
class StringFilter {
public:
    /// Character classes, as flags.
    enum class STRING_FILTER_TYPE : int {
        NONE = 0,
        WHITESPACE = 2,
        SYMBOL = 4,
        NUMBER = 8,
        ENGLISH = 16,
        KOREAN = 32,
        KOREAN_JAMO = 64,
        JAPANESE = 128,
        CHINESE = 256,
        ALL = 2147483647,
    };

    /// The mask character written over banned words.
    static constexpr char16_t ValidChangeText = u'*';
    static constexpr char16_t _leftBracket = u'[';
    static constexpr char16_t _rightBracket = u']';
    static constexpr int INVAILD_VALUE = -1;
    /// Nickname length bounds, in UTF-16 units.
    static constexpr size_t NicknameMinLength = 2;
    static constexpr size_t NicknameMaxLength = 8;

    /// The character-class text of the classes selected by `include_type` ("[...]" with \uXXXX ranges);
    /// empty for NONE. Kept for display and logs; the checks below test the ranges directly.
    static std::string GetRegexPattern(STRING_FILTER_TYPE include_type);

    /// True when any character of `input` is in the classes selected by `type`; false for NONE.
    bool IsFiltering(std::string_view input, STRING_FILTER_TYPE type) const;
    /// True when the UTF-16 unit is of an emoji-like category (Mn, Cs, Sk, So).
    bool IsContainsEmoji(char16_t input) const;
    /// True when any character of `input` lies outside every allowed range of the emoji pattern
    /// (every character outside the basic plane among them).
    bool IsContainsEmoji(std::string_view input) const;

    /// True when `input` contains a banned word (true means the text is refused).
    bool IsValidSlang(std::string_view input);
    /// `input` with every banned-word occurrence masked by '*'; overlapping occurrences mask the union of
    /// their positions, so the text keeps its length. A text without banned words comes back unchanged.
    std::string ValidSlang(std::string_view input);
    /// `source` (UTF-16) with the runs [index, index + textLengt) masked; indices outside the text are clipped.
    static std::u16string ReplaceValidText(std::u16string_view source, int textLengt, std::span<const int> index);

    /// The nickname rule of the profile screen: not blank, 2 to 8 UTF-16 units, no Hangul compatibility
    /// letter and no banned word.
    bool IsAcceptableNickname(std::string_view name);

    /// Replaces the banned words with the rows of a word filter table (grouped by word group in the order of
    /// the groups' first rows; words in row order).
    void SetWordRows(std::span<const WordFilterTable_WordFilterData> rows);
    /// Reads the word filter table of the loaded registry again (after a table reload).
    void ReloadWordTable();

private:
    struct WordGroup {
        std::u16string group;
        std::vector<std::u16string> words;
    };
    /// Loads the table's words on first use when no rows were given.
    void EnsureWords();

    std::vector<WordGroup> _groups;
    bool _wordsLoaded = false;
};
