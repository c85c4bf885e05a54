// The small-text reader against the full parser: whatever it takes must be laid out word for word and byte for
// byte as the full parser lays it out (so every view reads it the same), and it must take nothing the full
// parser refuses, whatever padding follows a text read in place. Texts: a table of each value's forms and
// edges, strings across the edges of the blocks the reader looks at, the fuzz seeds of the reply readers, every
// cut of them, and each of their bytes replaced or dropped.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <simdjson.h>

#include "records/json/NetJson.h"
#include "records/json/NetSmallRead.h"
#include "tests/support/SmallReadComparison.h"

namespace {

using small_read_comparison::Compare;
using small_read_comparison::Outcome;

struct Case {
    std::string text;
    bool taken;  // the small reader reads it itself
};

class SmallTexts : public ::testing::TestWithParam<Case> {};

TEST_P(SmallTexts, AreLaidOutAsTheFullParserDoesOrLeftToIt) {
    std::string why;
    const Outcome outcome = Compare(GetParam().text, why);
    ASSERT_NE(outcome, Outcome::Differs) << GetParam().text << ": " << why;
    EXPECT_EQ(outcome == Outcome::Taken, GetParam().taken) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Values, SmallTexts,
    ::testing::Values(
        // Replies as the server writes them.
        Case{R"({"resultCode":1,"serverSaveCount":12})", true},
        Case{R"({"resultCode":1,"mails":[{"_type":21,"title":"출석 보상","rewards":[{"type":1,"id":1001,"count":500}]}]})", true},
        Case{R"({"PKT":"chat","chatInfo":{"name":"무명의용사","message":"파티 구합니다! 🎉","level":57}})", true},
        // Containers: empty, nested, repeated keys, space everywhere space may be.
        Case{"{}", true}, Case{"[]", true}, Case{"[[],{},[[]]]", true}, Case{R"({"a":1,"a":2})", true},
        Case{" \t\r\n{ \"a\" : [ 1 , true , false , null ] , \"b\" : { } } \n", true},
        Case{"[" + std::string(40, '[') + std::string(40, ']') + "]", true},
        Case{std::string(net_small_read::MaxDepth + 1, '[') + std::string(net_small_read::MaxDepth + 1, ']'), false},
        // Cut off at the deepest nesting taken: what the padding holds must not be read on as the rest.
        Case{std::string(net_small_read::MaxDepth, '[') + "1", false},
        Case{std::string(net_small_read::MaxDepth, '[') + "tru", false},
        Case{std::string(net_small_read::MaxDepth, '{') + "\"a\":1", false},
        // Scalars at the root.
        Case{"true", true}, Case{"false", true}, Case{"null", true}, Case{"7", true}, Case{R"("x")", true},
        // Integers across the 64-bit edges; "-0" and those beyond the ranges are the full parser's.
        Case{"0", true}, Case{"-1", true}, Case{"9223372036854775807", true}, Case{"9223372036854775808", true},
        Case{"-9223372036854775808", true}, Case{"18446744073709551615", false}, Case{"9999999999999999999", true},
        Case{"-9223372036854775809", false}, Case{"18446744073709551616", false}, Case{"-0", false},
        // Fractions and exponents.
        Case{"1.5", true}, Case{"-0.0", true}, Case{"0e0", true}, Case{"1E+2", true}, Case{"1e-2", true},
        Case{"0.1", true}, Case{"1.7976931348623157e308", true}, Case{"2.2250738585072014e-308", true},
        Case{"3.141592653589793238462643383279", true}, Case{"123456789012345678901234567890.5", true},
        Case{"4.9e-324", false}, Case{"1e-400", false}, Case{"1e309", false},
        // Strings: escapes, every length around the eight-byte runs, UTF-8 of each length.
        Case{R"(["\"\\\/\b\f\n\r\t"])", true}, Case{R"(["\u00e9"])", false}, Case{"\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", true},
        Case{"\"" + std::string(7, 'a') + "\"", true}, Case{"\"" + std::string(8, 'a') + "\"", true},
        Case{"\"" + std::string(9, 'a') + "\\n" + std::string(15, 'b') + "\"", true},
        Case{"[\"" + std::string(net_small_read::MaxSize - 10, 'z') + "\",\"\",\"\"]", true},
        // Up to the size limit and one past it.
        Case{"\"" + std::string(net_small_read::MaxSize - 2, 'a') + "\"", true},
        Case{"\"" + std::string(net_small_read::MaxSize - 1, 'a') + "\"", false},
        // What the full parser refuses, the small reader leaves too.
        Case{"", false}, Case{"   ", false}, Case{"{", false}, Case{R"({"a":1,})", false}, Case{"[1,]", false},
        Case{"01", false}, Case{"-", false}, Case{"1.", false}, Case{".5", false}, Case{"1e", false},
        Case{"{}x", false}, Case{"[1 2]", false}, Case{R"({"a" 1})", false}, Case{R"({1:2})", false},
        Case{"\"\xFF\"", false}, Case{"\"\xC0\xAF\"", false}, Case{"\"\xED\xA0\x80\"", false},
        Case{"\"\xF4\x90\x80\x80\"", false}, Case{"\"\xE0\x80\xAF\"", false}, Case{"\"\xC3\"", false},
        Case{"\"a\x01\"", false}, Case{std::string("\"a\0b\"", 5), false}, Case{"\xEF\xBB\xBF{}", false},
        Case{"nul", false}, Case{"tru", false}, Case{"[true", false}, Case{"'a'", false}, Case{"NaN", false},
        Case{R"("\x")", false}, Case{"\"abc", false}, Case{"[1]]", false}, Case{"{]", false}));

// Strings whose end, escape or multi-byte sequence falls on each side of the 32- and 64-byte edges the reader
// looks at the text in, and past the first one.
std::vector<Case> BlockEdgeCases() {
    std::vector<Case> cases;
    for (const size_t before : {0, 1, 40}) {
        for (size_t n = 28; n <= 68; ++n) {
            if (n > 36 && n < 59) continue;
            const std::string space(before, ' '), run(n, 'a');
            cases.push_back({space + "\"" + run + "\"", true});
            cases.push_back({space + "\"" + run + "\xEA\xB0\x80\"", true});          // a whole Hangul syllable
            cases.push_back({space + "\"" + run + "\xEA\xB0\"", false});              // cut short by the quote
            cases.push_back({space + "\"" + run + "\xE0\x80\x80\"", false});         // overlong
            cases.push_back({space + "\"" + run + "\xED\xA0\x80" + run + "\"", false}); // a surrogate
            cases.push_back({space + "\"" + run + "\xF4\x90\x80\x80\"", false});     // past U+10FFFF
            cases.push_back({space + "\"" + run + "\\n" + run + "\"", true});
            cases.push_back({space + "\"" + run + "\x1F\"", false});
            cases.push_back({space + "{\"" + run + "\":[\"\xEC\x9D\xBC\",7]}", true});
        }
    }
    return cases;
}

TEST(SmallReadBlockEdges, AreLaidOutAsTheFullParserDoesOrLeftToIt) {
    for (const Case& c : BlockEdgeCases()) {
        std::string why;
        const Outcome outcome = Compare(c.text, why);
        ASSERT_NE(outcome, Outcome::Differs) << c.text << ": " << why;
        EXPECT_EQ(outcome == Outcome::Taken, c.taken) << c.text;
    }
}

// Numbers whose digits end on each side of the 64-byte edge of the window the reader counts them in, and
// past it.
TEST(SmallReadBlockEdges, NumbersAcrossTheWindowEdgeAreLaidOutAsTheFullParserDoes) {
    for (size_t before = 48; before <= 72; ++before) {
        for (const char* number : {"7", "-42", "1234567", "12345678", "0", "10", "-0", "1.5", "2e3", "123456789012"}) {
            const std::string text = "[" + std::string(before, ' ') + number + ",\"" + std::string(before, 'a') + "\"," + number + "]";
            std::string why;
            ASSERT_NE(Compare(text, why), Outcome::Differs) << text << ": " << why;
        }
    }
}

// Every lead byte with each second byte around the edges of the continuation range, and the sequence's rest,
// at a string's start and across the edge of the window the string is read from: taken exactly where the
// bytes are well-formed UTF-8.
TEST(SmallReadUtf8, EverySequenceIsTakenExactlyWhereItIsWellFormed) {
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        for (unsigned second = 0x70; second <= 0xC4; ++second) {
            for (size_t rest = 0; rest <= 2; ++rest) {
                std::string sequence{static_cast<char>(lead), static_cast<char>(second)};
                sequence.append(rest, '\x80');
                if (second == '\\' || second == '"') continue;  // an escape or the string's end
                const bool wellFormed = simdjson::validate_utf8(sequence.data(), sequence.size());
                for (const size_t before : {size_t(0), size_t(61)}) {
                    const std::string text = "[\"" + std::string(before, 'a') + sequence + "\",\"\xED\x95\x9C\"]";
                    std::string why;
                    const Outcome outcome = Compare(text, why);
                    ASSERT_NE(outcome, Outcome::Differs) << text << ": " << why;
                    ASSERT_EQ(outcome == Outcome::Taken, wellFormed) << std::hex << lead << " " << second << " " << rest << " after " << std::dec << before;
                }
            }
        }
    }
}

std::vector<std::string> SeedTexts() {
    std::vector<std::string> texts;
    const std::filesystem::path seeds = std::filesystem::path(CLIENT_SOURCE_DIR) / "fuzz/seeds";
    for (const char* target : {"net_json", "net_pushes", "economy_replies", "social_replies", "net_data_json"}) {
        for (const auto& entry : std::filesystem::directory_iterator(seeds / target)) {
            std::ifstream file(entry.path(), std::ios::binary);
            texts.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    // The replies and pushes of the codec benchmark's round, as the server writes them.
    std::ifstream file(std::filesystem::path(CLIENT_SOURCE_DIR) / "bench/net_codec_messages.json", std::ios::binary);
    const NetJson set = NetJson::parse(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    for (const NetJson& request : set["requests"]) texts.push_back(NetJsonText(request["reply"]));
    for (const NetJson& push : set["pushes"]) texts.push_back(NetJsonText(push));
    return texts;
}

TEST(SmallReadSeeds, EveryCutAndEveryChangedByteIsLaidOutAsTheFullParserDoesOrLeftToIt) {
    const std::vector<std::string> texts = SeedTexts();
    ASSERT_GE(texts.size(), 20u);
    size_t taken = 0;
    const auto check = [&](const std::string& text) {
        std::string why;
        const Outcome outcome = Compare(text, why);
        if (outcome == Outcome::Taken) ++taken;
        return outcome == Outcome::Differs ? why : std::string();
    };
    const std::string replacements = "\"\\,:{}[]0-9e.+ \x80\xC3\xE2\xF0\x01t";
    for (const std::string& seed : texts) {
        if (seed.size() > net_small_read::MaxSize) continue;
        ASSERT_EQ(check(seed), "") << seed;
        for (size_t cut = 0; cut < seed.size(); ++cut) ASSERT_EQ(check(seed.substr(0, cut)), "") << seed.substr(0, cut);
        for (size_t at = 0; at < seed.size(); ++at) {
            std::string dropped = seed;
            dropped.erase(at, 1);
            ASSERT_EQ(check(dropped), "") << dropped;
            for (const char c : replacements) {
                std::string changed = seed;
                changed[at] = c;
                ASSERT_EQ(check(changed), "") << changed;
            }
        }
    }
    // The comparison means something only where the small reader reads the text itself.
    EXPECT_GT(taken, texts.size() * 10);
}

// Random documents of every kind of value, nested, with strings of every length and mix (ASCII, Korean, escapes,
// the odd invalid byte), numbers across their edges and now and then space: the same seed each run.
class Documents {
public:
    std::string Next() {
        std::string out;
        Value(out, 0);
        return out;
    }

private:
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(_random); }
    void Space(std::string& out) {
        if (Below(12) == 0) out += Below(2) ? " " : "\n\t";
    }
    void Text(std::string& out) {
        out += '"';
        for (size_t n = Below(5) == 0 ? Below(90) : Below(12); n > 0; --n) {
            switch (Below(24)) {
                case 0: out += "\xEC\x9D\xBC"; break;  // a Hangul syllable
                case 1: out += "\xED\x95\x9C\xEA\xB8\x80"; break;
                case 2: out += "\\n"; break;
                case 3: out += "\\\""; break;
                case 4: out += Below(40) ? "\\/" : "\\u00e9"; break;
                case 5: out += Below(60) ? "\xC3\xA9" : "\xC3"; break;  // now and then cut short
                case 6: out += Below(80) ? "\xF0\x9F\x98\x80" : "\x01"; break;
                default: out += static_cast<char>('a' + Below(26));
            }
        }
        out += '"';
    }
    void Number(std::string& out) {
        static const char* const edges[] = {"0", "-1", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
                                            "18446744073709551615", "12345678", "123456789", "-0", "1.5", "-0.25e3",
                                            "2E-5", "100000000000000000000"};
        if (Below(4) == 0) {
            out += edges[Below(std::size(edges))];
            return;
        }
        if (Below(3) == 0) out += '-';
        out += std::to_string(1 + Below(Below(2) ? 9 : 1000000));
    }
    void Value(std::string& out, int depth) {
        Space(out);
        const size_t kind = depth > 6 ? 2 + Below(5) : Below(7);
        if (kind == 0) {
            out += '{';
            for (size_t n = Below(6), i = 0; i < n; ++i) {
                if (i) out += ',';
                Space(out);
                Text(out);
                Space(out);
                out += ':';
                Value(out, depth + 1);
            }
            Space(out);
            out += '}';
        } else if (kind == 1) {
            out += '[';
            for (size_t n = Below(6), i = 0; i < n; ++i) {
                if (i) out += ',';
                Value(out, depth + 1);
            }
            Space(out);
            out += ']';
        } else if (kind <= 3) {
            Text(out);
        } else if (kind <= 5) {
            Number(out);
        } else {
            static const char* const atoms[] = {"true", "false", "null"};
            out += atoms[Below(3)];
        }
        Space(out);
    }

    std::mt19937_64 _random{20261229};
};

TEST(SmallReadGenerated, DocumentsAreLaidOutAsTheFullParserDoesOrLeftToIt) {
    Documents documents;
    size_t taken = 0, tried = 0;
    while (tried < 4000) {
        const std::string text = documents.Next();
        if (text.size() < 2 || text.size() > net_small_read::MaxSize) continue;
        ++tried;
        std::string why;
        const Outcome outcome = Compare(text, why);
        ASSERT_NE(outcome, Outcome::Differs) << text << ": " << why;
        if (outcome == Outcome::Taken) ++taken;
    }
    // Most documents hold nothing the reader leaves: the comparison covers its own paths.
    EXPECT_GT(taken, tried / 4);
}

} // namespace
