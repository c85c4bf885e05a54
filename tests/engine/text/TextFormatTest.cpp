// Composite formatting of table texts: placeholders, escapes, and faults kept visible instead of thrown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/text/TextFormat.h"

using namespace engine;

namespace {

// Checks how Format fills numbered placeholders and how it treats faulty ones. A good placeholder
// picks an argument by index, with an optional width and format. A faulty one stays as written, or
// shows the value in its default form, and one warning is logged per distinct text. The fixture
// collects those warnings through a log handler.
struct Money {
    int64_t won;
};
// Lets Format print a type of the test's own. It sits in the same namespace as Money so that
// argument-dependent lookup can find it, and it receives the text after the colon, so "{0:k}"
// gives "W3k".
std::string FormatValue(const Money& m, std::string_view format) { return "W" + std::to_string(m.won) + std::string(format); }

TEST(TextFormat, PlaceholdersTakeTheirArguments) {
    EXPECT_EQ(Format("Version : {0}({1})", "1.0.31 Release", "KR"), "Version : 1.0.31 Release(KR)");
    EXPECT_EQ(Format("{0}\n{1} {2}:{3:D2}", "3월 1일", "PM", 1, 5), "3월 1일\nPM 1:05");
    EXPECT_EQ(Format("{1}{0}{1}", 1, "x"), "x1x");
    EXPECT_EQ(Format("{0:#,0}골드", 1234567), "1,234,567골드");
    // The percent sign stands outside the braces, so it is plain text and nothing is multiplied by
    // 100.
    EXPECT_EQ(Format("{0:0.##}%", 12.345), "12.35%");
    // A positive width pads on the left and a negative one on the right.
    EXPECT_EQ(Format("[{0,4}|{1,-3}]", 7, "a"), "[   7|a  ]");
    EXPECT_EQ(Format("{{0}} {0}", 5), "{0} 5");
    EXPECT_EQ(Format("{0} {1}", true, 2.5f), "True 2.5");
    EXPECT_EQ(Format("{0:k}", Money{3}), "W3k");
    EXPECT_EQ(Format("no placeholders"), "no placeholders");
}

class TextFormatFaults : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler holds this, so TearDown has to remove it before the fixture is destroyed.
        hook = Log::AddHandler([this](std::string_view message, std::string_view, LogType type) {
            if (type == LogType::Warning) warnings.emplace_back(message);
        });
    }
    void TearDown() override { Log::RemoveHandler(hook); }
    int hook = 0;
    std::vector<std::string> warnings;
};

struct FaultCase {
    const char* composite;
    const char* expected;
};

TEST_F(TextFormatFaults, BadPlaceholdersStayVisibleAndAreLoggedOncePerText) {
    // A warning is remembered by its text, so the tails after # keep these rows from matching a
    // text already reported elsewhere in the process.
    const FaultCase cases[] = {
        {"{2}개 획득 #a", "{2}개 획득 #a"},         // index beyond the arguments
        {"{x} #b", "{x} #b"},                       // not an index
        {"{0 #c", "{0 #c"},                         // unclosed
        {"left } #d", "left } #d"},                 // lone closing brace
        {"{0:D2} #e", "1.5 #e"},                    // integer format on a fraction: default form
        {"{9999999999} #f", "{9999999999} #f"},     // index too long to parse
        {"{0,} #g", "{0,} #g"},                     // empty alignment
        {"{", "{"},
    };
    for (const FaultCase& c : cases) {
        warnings.clear();
        // The single argument 1.5 serves all rows: it puts index 2 out of range and does not fit
        // the integer format D2.
        EXPECT_EQ(Format(c.composite, 1.5), c.expected) << c.composite;
        EXPECT_EQ(warnings.size(), 1u) << c.composite;
        // Cleared between the two calls so that the second check sees only what the repeat logs.
        warnings.clear();
        EXPECT_EQ(Format(c.composite, 1.5), c.expected) << c.composite;
        EXPECT_TRUE(warnings.empty()) << "second use of the same text is not logged again: " << c.composite;
    }
}

TEST_F(TextFormatFaults, HugeAlignmentIsCapped) {
    const std::string out = Format("{0,99999999}", 1);
    // The width stops at 1000: 999 spaces and the digit. Without a cap, a short table text could
    // demand a string of about 100 MB.
    EXPECT_EQ(out.size(), 1000u);
}

} // namespace
