// The codec's JSON writer against the JSON library's own (the same text out), and the reply reader against its
// reading (the same values in).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/json/NetJson.h"
#include "records/json/NetReply.h"
#include "tests/support/ReplyComparison.h"

namespace {

// The span points into the text itself and copies nothing, so the text must outlive every use of
// it.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Writes the value behind a one-byte marker and gives back what follows the marker. If the marker
// is gone, the sentence returned is no JSON text, so the caller's comparison fails and shows it.
std::string Appended(const NetJson& value) {
    std::vector<uint8_t> out{'>'};  // the writer appends to what is there
    NetJsonAppendText(value, out);
    if (out.empty() || out[0] != '>') return "(the writer overwrote the bytes before it)";
    return std::string(out.begin() + 1, out.end());
}

::testing::AssertionResult ReadsAsTheLibrary(NetReplyReader& reader, std::string_view text) {
    // An empty difference means agreement; anything else becomes the failure message, so the
    // caller's EXPECT_TRUE shows what differed.
    const std::string difference = reply_comparison::Compare(reader, text);
    if (difference.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference;
}

std::string Printable(std::string_view text) {
    std::string out;
    // The byte is taken as unsigned so that 0xC3 prints as \xC3. A negative char would widen to an
    // int and print eight digits, more than the buffer holds.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

TEST(NetJsonWriter, WritesWhatNlohmannWrites) {
    // Besides the plain kinds, the list holds the limits of both integer types, a negative zero
    // and strings that are not valid UTF-8. For example, \xC0\xAF would decode to 0x2F, a slash,
    // which must be written in one byte, so a decoder has to refuse the pair.
    const std::vector<NetJson> values = {
        NetJson::object(),
        NetJson::array(),
        nullptr,
        true,
        false,
        0,
        -1,
        42u,
        INT64_MIN,
        UINT64_MAX,
        0.0,
        -0.0,
        1.5,
        1e300,
        -2.5e-10,
        100.0,
        "",
        "plain",
        "quote \" backslash \\ slash / tab \t newline \n return \r back \b feed \f",
        std::string("nul \0 and \x01\x1f\x7f", 12),
        "무명의용사 é 𐀀 \xEF\xBF\xBF",
        "bad \xC0\xAF overlong",
        "bad \xED\xA0\x80 surrogate",
        "cut \xE2\x82",
        "lone \x80 continuation",
        "past U+10FFFF \xF4\x90\x80\x80",
        "\xFF",
        std::string(3000, 'a'),
        [] {
            // Each round is six bytes: three that need an escape and one three-byte character.
            // They come out as nine, so 4200 bytes of string become 6302 of text with the quotes.
            std::string s;
            for (int i = 0; i < 700; ++i) s += "\"\\\n값";
            return s;
        }(),
        NetJson{{"version", 100}, {"token", "mmGXkk6/uo4ncEpToacu510unIbQcr6kXCYD8oNRfOU="}, {"os_type", 2}},
        NetJson{{"z", 1}, {"a", {1, 2, {{"nested", NetJson::array()}}}}, {"key \"q\"\n", "v"}, {"\xC3\x28", 1}},
        [] {
            NetJson list = NetJson::array();
            // A braced list of pairs that each start with a string becomes an object in nlohmann's
            // library, so each row is an object. The last member runs through whole and fractional
            // doubles: 0.0, 0.25, 0.5, 0.75, 1.0.
            for (int i = 0; i < 1000; ++i) list.push_back({{"id", i}, {"name", "아이템" + std::to_string(i)}, {"r", i * 0.25}});
            return list;
        }(),
        NetJson::binary({1, 2, 3}),
    };
    for (const NetJson& value : values) EXPECT_EQ(Appended(value), NetJsonText(value)) << Printable(NetJsonText(value));
}

TEST(NetJsonWriter, TextHandedOnInPiecesIsEveryByteOnceInOrderAndWhatThePiecesBecomeIsWritten) {
    // A receiver that records each piece and then changes it in place by the byte's place in the text, as a
    // stream cipher does: the pieces joined are the text, and the bytes written are the changed ones.
    struct Receiver {
        // The length of seen is also the place in the text of the next byte, so it carries the
        // count from one piece to the next.
        std::string seen;
        // The key is place * 131 + 7 cut to a byte: 7 at place 0, 138 at place 1, and 269 - 256 =
        // 13 at place 2. As an XOR, a second call at the same place gives the first byte back.
        static uint8_t Change(uint8_t b, size_t place) { return static_cast<uint8_t>(b ^ (place * 131 + 7)); }
        static void Take(void* context, std::span<uint8_t> piece) {
            auto& self = *static_cast<Receiver*>(context);
            for (uint8_t& b : piece) {
                b = Change(b, self.seen.size());
                // The byte has already been changed in place, so this second change restores it
                // for the record. Both calls must see the same length of seen, which grows only
                // after the restored byte is worked out.
                self.seen += static_cast<char>(Change(b, self.seen.size()));
            }
        }
    };
    // Long strings stand before and between short members, and some text needs escapes or holds
    // bad UTF-8, so the receiver must be given the final text and not the raw string bytes. The
    // 600 quotes alone become 1200 bytes.
    const std::vector<NetJson> values = {
        NetJson::object(),
        "one string",
        NetJson{{"version", 100}, {"token", "mmGXkk6/uo4ncEpToacu510unIbQcr6kXCYD8oNRfOU="}, {"os_type", 2}, {"store", 12}},
        NetJson{{"short", 1}, {"long", std::string(700, 'r')}, {"after", {{"nested", {1, 2, 3}}, {"q", "\"\n"}}}},
        NetJson{{"\xC3\x28", "bad key"}, {"bad value", "\xFF"}, {"k", std::string(600, '"')}},
        [] {
            NetJson list = NetJson::array();
            for (int i = 0; i < 300; ++i) list.push_back({{"id", i}, {"name", "아이템" + std::to_string(i)}});
            return NetJson{{"list", list}, {"end", true}};
        }(),
    };
    for (const NetJson& value : values) {
        const std::string text = NetJsonText(value);
        Receiver receiver;
        std::vector<uint8_t> out{'>'};
        NetJsonAppendText(value, out, {&receiver, &Receiver::Take});
        EXPECT_EQ(receiver.seen, text) << Printable(text);
        // The loop below reads one byte of out for each byte of text, so a shorter out must end
        // the test here.
        ASSERT_EQ(out.size(), text.size() + 1) << Printable(text);
        EXPECT_EQ(out[0], '>') << "the bytes before the text are not handed on";
        size_t changed = 0;
        // The text starts at index 1 of out, after the marker, while the receiver counted its
        // places from 0.
        for (size_t i = 0; i < text.size(); ++i)
            changed += out[i + 1] == Receiver::Change(static_cast<uint8_t>(text[i]), i);
        EXPECT_EQ(changed, text.size()) << Printable(text);
    }
}

TEST(NetJsonWriter, EveryShortByteSequenceInAStringIsWrittenAsNlohmannWritesIt) {
    // All 1- and 2-byte strings, and the 3- and 4-byte lead bytes against every second byte: the sequences the
    // writer must judge as valid UTF-8 exactly where nlohmann's decoder does.
    std::vector<std::string> strings;
    // This makes 256 single bytes and 65536 pairs, each pair in three strings: 196864 strings in
    // all.
    for (int a = 0; a < 256; ++a) {
        strings.push_back(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b) {
            const std::string pair = {static_cast<char>(a), static_cast<char>(b)};
            strings.push_back(pair);
            // Inside plain text, at two offsets, so the writer's word-at-a-time scan meets the pair.
            strings.push_back("0123456" + pair + "789abcdefgh");
            // Above, the pair sits at offsets 7 and 8, across the first eight-byte boundary; here
            // it sits at 11 and 12, inside the second eight bytes.
            strings.push_back("0123456789a" + pair + "bcdefgh");
        }
    }
    // The third and fourth bytes are picked around the edges of the continuation range, 0x80 to
    // 0xBF, with the narrower limits 0x9F and 0xA0 that some lead bytes set for the byte after
    // them. A fourth byte of -1 means there is none.
    for (int lead = 0xE0; lead <= 0xFF; ++lead)
        for (int b = 0; b < 256; ++b)
            for (int c : {0x00, 0x41, 0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF})
                for (int d : {-1, 0x41, 0x80, 0xBF, 0xC0}) {
                    std::string s = {static_cast<char>(lead), static_cast<char>(b), static_cast<char>(c)};
                    if (d >= 0) s += static_cast<char>(d);
                    // The plain bytes around the sequence show whether the writer goes on at the
                    // right place after a bad or cut one: it must neither swallow the y nor write
                    // it twice.
                    strings.push_back("x" + s + "y");
                }
    size_t failures = 0;
    for (const std::string& s : strings) {
        const NetJson value = s;
        // The count goes up only on a mismatch, since && stops before it otherwise. The first ten
        // strings are printed and the rest only counted.
        if (Appended(value) != NetJsonText(value) && ++failures <= 10) ADD_FAILURE() << Printable(s);
    }
    EXPECT_EQ(failures, 0u);
}

TEST(NetJsonWriter, OneSpecialByteAtEveryPlaceOfShortStringsIsWrittenAsNlohmannWritesIt) {
    // The writer reads strings as whole and overlapping words and blocks: a byte that needs an escape, or starts
    // a UTF-8 sequence, must be seen at every place of every length up to three blocks and their tails.
    size_t failures = 0;
    // Lengths 1 to 50 have 1275 places between them; with eight special bytes, each as a value and
    // as a key, that is 20400 comparisons.
    for (size_t length = 1; length <= 50; ++length)
        for (size_t at = 0; at < length; ++at)
            for (const char special : {'"', '\\', '\x01', '\x1F', '\x7F', '\x80', '\xC3', '\xFF'}) {
                std::string s(length, 'k');
                s[at] = special;
                // The string is tried as a value and as an object's key. The parentheses in
                // NetJson(s) matter, because braces around a single value may make an array of
                // one.
                for (const NetJson& value : {NetJson(s), NetJson{{s, 1}}})
                    if (Appended(value) != NetJsonText(value) && ++failures <= 10) ADD_FAILURE() << Printable(s);
            }
    EXPECT_EQ(failures, 0u);
}

// Good and bad texts are mixed, and number limits come in pairs on both sides of the edge, such as
// 18446744073709551615 and the same plus one. These are C strings, so a text with a NUL inside
// cannot be listed here.
const char* const ReaderCases[] = {
    "{}", "[]", "\"s\"", "1", "null", "  {}  \n", "\xEF\xBB\xBF{}", "",
    " ", "{} x", "{}{}", "{\"a\":1 \"b\":2}", "{,}", "{\"a\" 1}", "{\"a\":1,}", "{\"a\":[1,]}",
    "{\"a\":-0}", "{\"a\":-0.0}", "{\"a\":0}", "{\"a\":-0e1}", "[-0,0,-0]", "{\"a\":\"x-0\"}", "{\"a\":\"2024-05-01\"}",
    "{\"a\":1e400}", "{\"a\":-1e400}", "{\"a\":1e-400}", "{\"a\":4.9e-324}", "{\"a\":2.2250738585072011e-308}",
    "{\"a\":99999999999999999999}", "{\"a\":18446744073709551615}", "{\"a\":18446744073709551616}",
    "{\"a\":9223372036854775807}", "{\"a\":9223372036854775808}", "{\"a\":-9223372036854775808}",
    "{\"a\":-9223372036854775809}", "{\"a\":123456789012345678901234567890.5}", "{\"a\":0.1}", "{\"a\":1E5}",
    "{\"a\":1.5e+3}", "{\"a\":-1.5E-3}", "{\"a\":1.0}", "{\"a\":01}", "{\"a\":-01}", "{\"a\":1.}", "{\"a\":.5}",
    "{\"a\":+1}", "{\"a\":1e}", "{\"a\":-}", "{\"a\":tru}", "{\"a\":nul}", "{\"a\":true,\"b\":false,\"c\":null}",
    "{\"a\":\"\\uDC00\"}", "{\"a\":\"\\uD800\"}", "{\"a\":\"\\uD800\\u0041\"}", "{\"a\":\"\\uD800\\uDC00\"}",
    "{\"a\":\"\\uDBFF\\uDFFF\"}", "{\"a\":\"\\u0000\"}", "{\"a\":\"\\u00e9\\u00E9\"}", "{\"a\":\"\\x\"}",
    "{\"a\":\"\\/\\b\\f\\n\\r\\t\\\"\\\\\"}", "{\"a\":\"x\x01y\"}", "{\"a\":\"\t\"}", "{\"a\":\"x\x7fy\"}",
    "{\"a\":\"\xC0\xAF\"}", "{\"a\":\"\xED\xA0\x80\"}", "{\"a\":\"\xF4\x90\x80\x80\"}", "{\"a\":\"\xE2\x82\"}",
    "{\"\xE2\x82\":1}", "{\"무명\":\"의용사\"}", "{\"\":1}", "{\"a\":1,\"a\":2,\"b\":3}",
    "{\"a\":{\"x\":1},\"a\":[2]}", "{\"a\" :\t1 , \"b\"\r\n: [ ] }", "{\"a\":1\f}", "{\"a\":{\"b\":{\"c\":[[],{}]}}}",
    "{\"resultCode\":1,\"uid\":1000001,\"serverDate\":\"2024-05-01T10:00:00.000Z\",\"name\":\"무명의용사\"}",
};

TEST(ReplyReader, ReadsWhatTheJsonLibraryReads) {
    // One reader takes all the texts, so anything a refused text left behind would show in the
    // next one.
    NetReplyReader reader;
    for (const char* text : ReaderCases) EXPECT_TRUE(ReadsAsTheLibrary(reader, text)) << Printable(text);
    // The library stops at a NUL byte and skips a byte-order mark; the reader refuses both.
    for (const std::string& text : {std::string("{\"a\":1}\0{", 9), std::string("\xEF\xBB\xBF{}")}) {
        // The comparison has to accept these two refusals as agreement; the next line then checks
        // that they are refusals. The length 9 given above keeps the NUL and the brace after it in
        // the string.
        EXPECT_TRUE(ReadsAsTheLibrary(reader, text));
        EXPECT_FALSE(reader.Read(Bytes(text)).Ok()) << Printable(text);
    }
    // An empty reply body has no bytes at all (a null pointer), which must not reach the parser's copy.
    EXPECT_FALSE(reader.Read(std::span<const uint8_t>()).Ok());
}

TEST(ReplyReader, RepeatedKeysInSmallAndLargeObjectsTakeTheLastValue) {
    NetReplyReader reader;
    EXPECT_TRUE(ReadsAsTheLibrary(reader, R"({"a":1,"b":2,"a":{"c":3}})"));
    std::string big = "{";
    // Forty members share 25 keys, so k0 to k14 come twice and k15 to k24 once. For example, k3 is
    // first 3 and then 28, and must read as 28.
    for (int i = 0; i < 40; ++i) big += "\"k" + std::to_string(i % 25) + "\":" + std::to_string(i) + ",";
    // The last comma becomes the closing brace; left in place it would make the text invalid.
    big.back() = '}';
    EXPECT_TRUE(ReadsAsTheLibrary(reader, big));
}

TEST(ReplyReader, DeepLargeAndSmallTextsInAnyOrder) {
    NetReplyReader reader;
    const std::string deep = std::string(200, '[') + "1" + std::string(200, ']');
    std::string large = "{\"list\":[";
    for (int i = 0; i < 40000; ++i) large += "{\"id\":" + std::to_string(i) + ",\"name\":\"아이템\"},";
    large.back() = ']';
    large += "}";
    // This guards the test's own input: if the rows were made shorter or fewer, the text could
    // drop below the size that this test is about.
    ASSERT_GT(large.size(), 256u * 1024);
    // In the second round the deep text follows the bracket texts, so the first text too is read
    // by a reader that has been used.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(ReadsAsTheLibrary(reader, deep));
        EXPECT_TRUE(ReadsAsTheLibrary(reader, "{\"a\":1}"));
        EXPECT_TRUE(ReadsAsTheLibrary(reader, large));
        EXPECT_TRUE(ReadsAsTheLibrary(reader, "{\"a\":[1,2,{\"b\":null}]}"));
        EXPECT_TRUE(ReadsAsTheLibrary(reader, std::string(100000, '[')));
        EXPECT_TRUE(ReadsAsTheLibrary(reader, std::string(2000, '[') + std::string(2000, ']')));
    }
}

TEST(ReplyReader, MutatedRepliesReadAsTheJsonLibraryReadsThem) {
    const std::vector<std::string> replies = {
        R"({"resultCode":1,"uid":1000001,"serverDate":"2024-05-01T10:00:00.000Z","pw":"3f9a0c1d","name":"무명의용사"})",
        R"({"resultCode":1,"items":[{"idx":1,"cnt":-3,"r":0.5},{"idx":2,"cnt":0,"r":-0.0,"tags":["a","\u00e9"]}]})",
        R"({"PKT":"chat","msg":"안녕 \"하세요\"\n","from":{"pid":42,"lv":1e2,"vip":true,"guild":null}})",
    };
    // The NUL is built with a length, because a plain "\0" literal would turn into an empty string
    // here.
    const std::string specials[] = {"\"", "\\", "-", "0", "-0", "e", ".", ",", ":", "{", "}", "[", "]", " ", "\\u",
                                    "\\uD800", "\xC3", "\x80", "\xFF", std::string(1, '\0'), "1e999", "99999999999999999999"};
    // The seed is fixed and the standard defines this generator's output, so every run makes the
    // same 20000 texts and a failure can be repeated.
    std::mt19937 rng(20240501);
    NetReplyReader reader;
    size_t failures = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string text = replies[rng() % std::size(replies)];
        // Each text gets one to three edits. An erase can empty it, and the loop must stop then,
        // since taking a remainder by a size of zero is undefined.
        for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0 && !text.empty(); --edits) {
            const size_t at = rng() % text.size();
            // The edits are: put a random byte in place, drop up to three bytes, insert a special
            // piece, or repeat up to 11 of the bytes that follow.
            switch (rng() % 4) {
                case 0: text[at] = static_cast<char>(rng()); break;
                case 1: text.erase(at, 1 + rng() % 3); break;
                case 2: text.insert(at, specials[rng() % std::size(specials)]); break;
                case 3: text.insert(at, text.substr(at, rng() % 12)); break;
            }
        }
        const auto result = ReadsAsTheLibrary(reader, text);
        if (!result && ++failures <= 10) ADD_FAILURE() << Printable(text) << "\n" << result.message();
    }
    EXPECT_EQ(failures, 0u);
}

} // namespace
