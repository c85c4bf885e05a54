// The line breaking of town chat bubbles.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Characters on one line of a town chat bubble.
inline constexpr size_t TownChatBubbleLineLength = 12;

/// A copy of `text` with a newline after every `lineLength` characters (code points, so a Korean syllable or an
/// emoji is never split) and none at the very end. The chat entry the text came from is shared with the chat
/// lists, so the breaks only ever go into this copy. A byte that is not valid UTF-8 counts as one character.
std::string BreakTownChatLines(std::string_view text, size_t lineLength = TownChatBubbleLineLength);
