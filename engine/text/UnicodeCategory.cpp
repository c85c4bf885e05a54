// Unicode general categories: ICU's categories mapped onto our numbering.
#include "engine/text/UnicodeCategory.h"

#include <unicode/uchar.h>

namespace engine {

// Classifies, tests and lower-cases single code points by handing them to ICU. The three functions
// share no state and can be called in any order. Each one first turns away values above U+10FFFF,
// which also keeps the cast to ICU's signed UChar32 from going negative, and each has its own
// fallback answer for them.
UnicodeCategory GetUnicodeCategory(char32_t codePoint) {
    if (codePoint > 0x10FFFF) return UnicodeCategory::OtherNotAssigned;
    switch (u_charType(static_cast<UChar32>(codePoint))) {
    case U_UPPERCASE_LETTER: return UnicodeCategory::UppercaseLetter;
    case U_LOWERCASE_LETTER: return UnicodeCategory::LowercaseLetter;
    case U_TITLECASE_LETTER: return UnicodeCategory::TitlecaseLetter;
    case U_MODIFIER_LETTER: return UnicodeCategory::ModifierLetter;
    case U_OTHER_LETTER: return UnicodeCategory::OtherLetter;
    case U_NON_SPACING_MARK: return UnicodeCategory::NonSpacingMark;
    // ICU numbers its categories differently, for example with enclosing marks before spacing
    // ones, so a plain cast of its value would give wrong results.
    case U_COMBINING_SPACING_MARK: return UnicodeCategory::SpacingCombiningMark;
    case U_ENCLOSING_MARK: return UnicodeCategory::EnclosingMark;
    case U_DECIMAL_DIGIT_NUMBER: return UnicodeCategory::DecimalDigitNumber;
    case U_LETTER_NUMBER: return UnicodeCategory::LetterNumber;
    case U_OTHER_NUMBER: return UnicodeCategory::OtherNumber;
    case U_SPACE_SEPARATOR: return UnicodeCategory::SpaceSeparator;
    case U_LINE_SEPARATOR: return UnicodeCategory::LineSeparator;
    case U_PARAGRAPH_SEPARATOR: return UnicodeCategory::ParagraphSeparator;
    case U_CONTROL_CHAR: return UnicodeCategory::Control;
    case U_FORMAT_CHAR: return UnicodeCategory::Format;
    case U_SURROGATE: return UnicodeCategory::Surrogate;
    case U_PRIVATE_USE_CHAR: return UnicodeCategory::PrivateUse;
    case U_CONNECTOR_PUNCTUATION: return UnicodeCategory::ConnectorPunctuation;
    case U_DASH_PUNCTUATION: return UnicodeCategory::DashPunctuation;
    case U_START_PUNCTUATION: return UnicodeCategory::OpenPunctuation;
    case U_END_PUNCTUATION: return UnicodeCategory::ClosePunctuation;
    case U_INITIAL_PUNCTUATION: return UnicodeCategory::InitialQuotePunctuation;
    case U_FINAL_PUNCTUATION: return UnicodeCategory::FinalQuotePunctuation;
    case U_OTHER_PUNCTUATION: return UnicodeCategory::OtherPunctuation;
    case U_MATH_SYMBOL: return UnicodeCategory::MathSymbol;
    case U_CURRENCY_SYMBOL: return UnicodeCategory::CurrencySymbol;
    case U_MODIFIER_SYMBOL: return UnicodeCategory::ModifierSymbol;
    case U_OTHER_SYMBOL: return UnicodeCategory::OtherSymbol;
    // ICU's unassigned category lands here, the same answer as for values out of range.
    default: return UnicodeCategory::OtherNotAssigned;
    }
}

// Tests the White_Space property, not the category: a tab is white space although its category is
// Control, and the no-break space U+00A0 counts too.
bool IsWhiteSpace(char32_t codePoint) {
    if (codePoint > 0x10FFFF) return false;
    return u_isUWhiteSpace(static_cast<UChar32>(codePoint));
}

// The mapping is one to one and ignores locale, so the result is a single code point; characters
// without a lower-case form, and values out of range, come back unchanged.
char32_t ToLower(char32_t codePoint) {
    if (codePoint > 0x10FFFF) return codePoint;
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(codePoint)));
}

} // namespace engine
