// Unicode general categories of characters, answered by ICU.
#pragma once

namespace engine {

/// The general category of a character; numbered in the usual order of these names.
enum class UnicodeCategory : int {
    UppercaseLetter = 0,
    LowercaseLetter = 1,
    TitlecaseLetter = 2,
    ModifierLetter = 3,
    OtherLetter = 4,
    NonSpacingMark = 5,
    SpacingCombiningMark = 6,
    EnclosingMark = 7,
    DecimalDigitNumber = 8,
    LetterNumber = 9,
    OtherNumber = 10,
    SpaceSeparator = 11,
    LineSeparator = 12,
    ParagraphSeparator = 13,
    Control = 14,
    Format = 15,
    Surrogate = 16,
    PrivateUse = 17,
    ConnectorPunctuation = 18,
    DashPunctuation = 19,
    OpenPunctuation = 20,
    ClosePunctuation = 21,
    InitialQuotePunctuation = 22,
    FinalQuotePunctuation = 23,
    OtherPunctuation = 24,
    MathSymbol = 25,
    CurrencySymbol = 26,
    ModifierSymbol = 27,
    OtherSymbol = 28,
    OtherNotAssigned = 29,
};

/// The category of a code point (a lone surrogate half gives Surrogate).
UnicodeCategory GetUnicodeCategory(char32_t codePoint);
/// Unicode white space (blank, tab, line breaks, ideographic space, ...).
bool IsWhiteSpace(char32_t codePoint);
/// Lower-cases one code point (simple case mapping).
char32_t ToLower(char32_t codePoint);

} // namespace engine
