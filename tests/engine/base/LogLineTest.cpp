// Console log lines are capped in length on a UTF-8 boundary; the hooks still receive the whole message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

// Whether `text` is whole UTF-8 sequences only (a cut inside a character would leave a partial one).
bool WholeUtf8(std::string_view text) {
    // At the top of each pass i stands on a lead byte. Only the shape of the sequences is tested,
    // which is enough to find a cut character.
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 0xF0 >> 3 is 30, so four bytes. A
        // continuation byte such as 0x80 matches no pattern and yields 0, which also keeps the
        // loop from standing still.
        const size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// Appends whole pieces, so the result can run past `bytes`: a six-byte piece asked for 20000 bytes
// gives 3334 pieces, 20004 bytes.
std::string Repeat(std::string_view piece, size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += piece;
    return out;
}

struct LineCase {
    const char* name;
    std::string text;
    bool cut;
};

class LogLineCap : public ::testing::TestWithParam<LineCase> {};

TEST_P(LogLineCap, TheConsoleLineStopsAtTheCapOnACharacterBoundaryWhileHooksSeeItAll) {
    const LineCase& c = GetParam();
    engine::Log::SetMainThread();
    engine::Log::SetConsoleLevel(engine::LogType::Log);
    std::string hooked;
    // The handler writes to a local by reference, so it must be removed before this test returns.
    const int id = engine::Log::AddHandler([&](std::string_view text, std::string_view, engine::LogType) { hooked = text; });
    ::testing::internal::CaptureStderr();
    engine::Log::Write(engine::LogType::Error, c.text, "");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    engine::Log::RemoveHandler(id);

    EXPECT_EQ(hooked, c.text);
    // rfind from position 0 is a starts-with test. It also proves the text is not empty, which
    // back() below needs.
    ASSERT_EQ(printed.rfind("[E] ", 0), 0u);
    ASSERT_EQ(printed.back(), '\n');
    // Drops the four bytes of "[E] " and the closing newline: "[E] hi\n" has 7 bytes, so 2 are
    // taken from offset 4.
    const std::string line = printed.substr(4, printed.size() - 5);
    // The cap covers the "bytes cut" note as well as the kept text.
    EXPECT_LE(line.size(), engine::Log::MaxLineBytes);
    EXPECT_TRUE(WholeUtf8(line));
    if (c.cut) {
        // The offset of the note equals the number of bytes kept, since no text in the table
        // contains "... (" itself.
        const size_t kept = line.find("... (");
        ASSERT_NE(kept, std::string::npos);
        EXPECT_EQ(line.substr(0, kept), c.text.substr(0, kept));
        EXPECT_EQ(line.substr(kept), "... (" + std::to_string(c.text.size() - kept) + " bytes cut)");
    } else {
        EXPECT_EQ(line, c.text);
    }
}

// ExactlyTheCap pins the limit as inclusive. The leading x in FourByteCharacters moves the
// character starts to offsets 1, 5, 9 and so on, so a cut at a multiple of four would split a
// character.
INSTANTIATE_TEST_SUITE_P(
    Lines, LogLineCap,
    ::testing::Values(LineCase{"Short", "table loaded", false},
                      LineCase{"ExactlyTheCap", std::string(engine::Log::MaxLineBytes, 'x'), false},
                      LineCase{"OneMegabyteCell", std::string(1 << 20, 'a'), true},
                      // Three-byte characters: the cap falls inside one unless the cut steps back.
                      LineCase{"KoreanText", Repeat("보상", 20000), true},
                      LineCase{"FourByteCharacters", "x" + Repeat("\xF0\x9F\x98\x80", 20000), true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
