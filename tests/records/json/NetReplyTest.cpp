// Reply documents: what each kind of text reads as, the texts refused, sharing and moving, the pool's limits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "records/json/NetJson.h"
#include "records/json/NetReply.h"

namespace {

// The bytes are only borrowed: the text must stay alive until the read is done.
std::span<const uint8_t> ReplyBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// On a failed read the test is marked as failed but goes on with an empty reply. Lookups in that
// are absent, so the caller's checks fail one by one instead of crashing. The result is not const,
// so the reply can be moved out of it.
NetReply Read(NetReplyReader& reader, std::string_view text) {
    auto read = reader.Read(ReplyBytes(text));
    EXPECT_TRUE(read.Ok()) << text << ": " << read.Error();
    return read.Ok() ? std::move(*read) : NetReply();
}

// One text and what every getter must give for it. An empty optional means that the getter must
// give nothing for this value, not that the column is unchecked.
struct ValueCase {
    // This ends up in the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    std::string text;
    NetValueKind kind;
    std::optional<int64_t> int64;
    std::optional<uint64_t> uint64;
    // Integers read as doubles too, so the row for 0 expects 0.0 here.
    std::optional<double> real;
    std::optional<std::string> string;
    std::string written;  // Text(): the compact text the client's JSON writer gives
};

class ReplyValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ReplyValues, ReadAsTheirKindAndWriteBackCompactly) {
    const ValueCase& c = GetParam();
    NetReplyReader reader;
    const NetReply reply = Read(reader, c.text);
    const NetValue v = reply.Root();
    EXPECT_EQ(v.Kind(), c.kind);
    EXPECT_EQ(v.GetInt64(), c.int64);
    EXPECT_EQ(v.GetUInt64(), c.uint64);
    // Both optionals are dereferenced below, so a mismatch in their presence must end the test
    // first.
    ASSERT_EQ(v.GetDouble().has_value(), c.real.has_value());
    if (c.real) {
        EXPECT_EQ(*v.GetDouble(), *c.real);
        // -0.0 == 0.0 is true, so the comparison above cannot tell the two zeros apart; the sign
        // bit can.
        EXPECT_EQ(std::signbit(*v.GetDouble()), std::signbit(*c.real));
    }
    // The expected string is turned into a view of the case's own string, which outlives the
    // comparison.
    EXPECT_EQ(v.GetString(), c.string ? std::optional<std::string_view>(*c.string) : std::nullopt);
    EXPECT_EQ(v.Text(), c.written);
    // The text in the table was typed by hand; this second check holds it and the reply's text to
    // what the JSON writer gives for the same source.
    EXPECT_EQ(v.Text(), NetJsonText(NetJson::parse(c.text))) << "the same text as the JSON library writes";
}

constexpr auto I = NetValueKind::INT64;
constexpr auto U = NetValueKind::UINT64;
constexpr auto D = NetValueKind::DOUBLE;
constexpr auto S = NetValueKind::STRING;
// Fills a column whose getter must give nothing.
const auto none = std::nullopt;

// A whole number takes the first kind that holds it: INT64, then UINT64, then DOUBLE. So 2^63 - 1
// is an INT64, 2^63 a UINT64 and 2^64 a DOUBLE. A fraction or an exponent makes a DOUBLE whatever
// the value: 1E2 is written back as 100.0. GetUInt64 also answers for an INT64 that is not
// negative.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReplyValues,
    ::testing::Values(
        ValueCase{"Zero", "0", I, 0, 0u, 0.0, none, "0"},
        ValueCase{"NegativeZeroIntegerIsZero", "-0", I, 0, 0u, 0.0, none, "0"},
        ValueCase{"NegativeZeroFractionStaysADouble", "-0.0", D, none, none, -0.0, none, "-0.0"},
        ValueCase{"Int64Max", "9223372036854775807", I, INT64_MAX, uint64_t{INT64_MAX}, 9223372036854775807.0, none,
                  "9223372036854775807"},
        ValueCase{"TwoTo63IsUnsignedOnly", "9223372036854775808", U, none, uint64_t{1} << 63, 9223372036854775808.0, none,
                  "9223372036854775808"},
        ValueCase{"MinusTwoTo63", "-9223372036854775808", I, INT64_MIN, none, -9223372036854775808.0, none,
                  "-9223372036854775808"},
        ValueCase{"UInt64Max", "18446744073709551615", U, none, UINT64_MAX, 18446744073709551615.0, none,
                  "18446744073709551615"},
        ValueCase{"BeyondUInt64ReadsAsDouble", "18446744073709551616", D, none, none, 18446744073709551616.0, none,
                  "1.8446744073709552e+19"},
        ValueCase{"BelowInt64ReadsAsDouble", "-9223372036854775809", D, none, none, -9223372036854775809.0, none,
                  "-9.223372036854776e+18"},
        ValueCase{"Fraction", "1.5", D, none, none, 1.5, none, "1.5"},
        ValueCase{"IntegralFractionIsStillADouble", "2.0", D, none, none, 2.0, none, "2.0"},
        ValueCase{"Exponent", "1E2", D, none, none, 100.0, none, "100.0"},
        ValueCase{"Escapes", R"("q\"b\\s\/n\nt\tu\u00e9\ud83d\ude00")", S, none, none, none,
                  "q\"b\\s/n\nt\tu\xC3\xA9\xF0\x9F\x98\x80", R"("q\"b\\s/n\nt\tué😀")"},
        ValueCase{"ControlCharactersAreEscapedOnTheWayOut", R"("\u0000\u001f\u007f")", S, none, none, none,
                  std::string("\0\x1f\x7f", 3), "\"\\u0000\\u001f\x7f\""},
        ValueCase{"MultiByteUtf8", "\"무명의용사 𐀀\"", S, none, none, none, "무명의용사 𐀀", "\"무명의용사 𐀀\""},
        ValueCase{"EmptyString", "\"\"", S, none, none, none, "", "\"\""},
        ValueCase{"Null", " null ", NetValueKind::NULL_VALUE, none, none, none, none, "null"},
        ValueCase{"Nested", "{ \"a\" : [ 1 , { \"b\" : true } ] , \"c\" : { } }", NetValueKind::OBJECT, none, none,
                  none, none, R"({"a":[1,{"b":true}],"c":{}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyMembers, RepeatedKeysReadTheLastAsJsonParseDoesAndIterationShowsEach) {
    NetReplyReader reader;
    // The first a is a number and the last a string, so a lookup that stopped at the first would
    // give no string at all.
    const NetReply reply = Read(reader, R"({"a":1,"b":{"x":"first"},"a":"two","b":{"x":"last"}})");
    EXPECT_EQ(reply["a"].GetString(), "two");
    EXPECT_EQ(reply["b"]["x"].GetString(), "last");
    // The size counts members as they stand in the text, repeats included: two keys, four members.
    EXPECT_EQ(reply.Root().Size(), 4u);
    std::vector<std::string> keys;
    for (const NetMember& m : reply.Root().Members()) keys.emplace_back(m.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "a", "b"}));
    // The JSON library reads the same text to the same values.
    const NetJson reference = NetJson::parse(reply.Root().Text());
    // The library is given the text written back and not the source, so this also shows that
    // Text() leaves the last value of a repeated key in force.
    EXPECT_EQ(reference["a"], "two");
    EXPECT_EQ(reference["b"]["x"], "last");
}

TEST(ReplyMembers, LookupsOfWhatIsNotThereAreAbsentNeverAnError) {
    NetReplyReader reader;
    const NetReply reply = Read(reader, R"({"list":[10,20,30],"empty":{},"n":5})");
    EXPECT_EQ(reply["list"].At(2).GetInt64(), 30);
    EXPECT_FALSE(reply["list"].At(3).Exists());
    EXPECT_FALSE(reply["missing"].Exists());
    // An absent value takes further lookups and stays absent, so a caller can follow a whole path
    // and test only its end.
    EXPECT_FALSE(reply["missing"]["deeper"].At(0).Exists());
    EXPECT_FALSE(reply["n"]["x"].Exists()) << "a key of a number";
    EXPECT_FALSE(reply["list"]["0"].Exists()) << "a key of an array";
    // A size of 0 does not tell an empty object from a missing one; the kind, checked next, does.
    EXPECT_EQ(reply["empty"].Size(), 0u);
    EXPECT_TRUE(reply["empty"].IsObject());
    // An absent value has no text, while a null in the document is written as null.
    EXPECT_EQ(reply["missing"].Text(), "");
    std::vector<int64_t> items;
    for (NetValue item : reply["list"].Elements()) items.push_back(*item.GetInt64());
    EXPECT_EQ(items, (std::vector<int64_t>{10, 20, 30}));
    int count = 0;
    // Exists() adds 1 for each item that is really there, so one stray step of either loop would
    // show in the count.
    for (NetValue item : reply["n"].Elements()) count += item.Exists();
    for (const NetMember& m : reply["list"].Members()) count += m.value.Exists();
    EXPECT_EQ(count, 0) << "iterating a value of another kind gives nothing";
    EXPECT_FALSE(NetReply().Root().Exists());
    EXPECT_FALSE(NetReply()["resultCode"].Exists());
}

TEST(ReplyMembers, EachMemberIsFoundPastValuesOfEveryKind) {
    // Each kind of value takes its own room in the document: a lookup steps over every one of them to the
    // members after it. The short texts go through the small texts' reader, the long one through the full parser.
    const std::string numbers = R"("i":-7,"u":9223372036854775808,"d":2.5,"s":"x","last":0)";
    const std::string others = R"("t":true,"f":false,"n":null,"a":[1,[{"deep":3}]],"o":{"k":[]},"e":{},"last":1)";
    // Both halves end in a member named last, with 0 in the first and 1 here. The long text holds
    // both, so there the lookup must pass the 0 and give 1.
    const std::vector<std::string> texts = {
        "{" + numbers + "}", "{" + others + "}",
        "{\"filler\":\"" + std::string(200, '.') + "\"," + numbers + "," + others + "}"};
    for (const std::string& text : texts) {
        NetReplyReader reader;
        const NetReply reply = Read(reader, text);
        const NetJson reference = NetJson::parse(text);
        // The library keeps one entry for each key, so a repeated key is checked once, against its
        // last value.
        for (const auto& [key, value] : reference.items()) {
            EXPECT_EQ(reply[key].Text(), NetJsonText(value)) << key << " in " << text;
            // Only t and f may answer as booleans; a number such as the -7 of i must give nothing,
            // not true.
            EXPECT_EQ(reply[key].GetBool(), value.is_boolean() ? std::optional<bool>(value.get<bool>()) : std::nullopt)
                << key << " in " << text;
        }
        EXPECT_EQ(reply["last"].GetInt64(), reference["last"].get<int64_t>()) << "the last of repeated keys: " << text;
        EXPECT_FALSE(reply["deep"].Exists()) << "a nested member is no member of the outer object";
        EXPECT_FALSE(reply["las"].Exists()) << "a key's prefix is another key";
    }
}

TEST(ReplyMembers, KeysOfTheSameLengthDifferingInOneByteAreTold) {
    // Keys are compared a few bytes at a time: a difference in any byte of any length of key must show.
    NetReplyReader reader;
    // For length 3 the object is kkk: -1, xkk: 0, kxk: 1, kkx: 2. The values of the changed keys
    // are the places of their x, so a wrong match also tells which byte was missed.
    for (size_t length = 1; length <= 20; ++length) {
        const std::string key(length, 'k');
        std::string text = "{\"" + key + "\":-1";
        for (size_t at = 0; at < length; ++at) {
            std::string other = key;
            other[at] = 'x';
            text += ",\"" + other + "\":" + std::to_string(at);
        }
        const NetReply reply = Read(reader, text + "}");
        EXPECT_EQ(reply[key].GetInt64(), -1) << text;
        // The keys are looked up in the finished document, with all the others of the same length
        // beside them.
        for (size_t at = 0; at < length; ++at) {
            std::string other = key;
            other[at] = 'x';
            EXPECT_EQ(reply[other].GetInt64(), static_cast<int64_t>(at)) << other;
        }
    }
}

TEST(ReplyMembers, KeysThatArePrefixesOfEachOtherOrHoldANulAreTold) {
    // Keys are compared by their lengths and bytes as the document stores them (each followed by a NUL): a key
    // that is another's prefix, or that holds a NUL where the other ends, must still be told apart.
    using namespace std::string_view_literals;
    const std::string plain = R"({"":0,"a":1,"ab":2,"abc":4,"abcd":5,"abcde":6,"abcdefghi":8})";
    const std::string nuls = R"({"":0,"a":1,"ab":2,"ab\u0000":3,"abc":4,"abcd":5,"abcde":6,"abc\u0000e":7,"abcdefghi":8})";
    struct Lookup {
        // A view carries its length, so "ab\0"sv is three bytes. As a C string it would end at the
        // NUL and look up ab instead.
        std::string_view key;
        std::optional<int64_t> plain, nuls;  // nothing: absent
    };
    // The first number is for the text without NULs and the second for the one with them. The key
    // ab with a NUL after it must be absent from the first: a comparison that took in the NUL
    // stored after ab would wrongly find 2.
    const std::vector<Lookup> lookups = {
        {""sv, 0, 0},          {"a"sv, 1, 1},          {"ab"sv, 2, 2},       {"ab\0"sv, {}, 3},
        {"abc"sv, 4, 4},       {"abcd"sv, 5, 5},       {"abcde"sv, 6, 6},    {"abc\0e"sv, {}, 7},
        {"abcdefghi"sv, 8, 8}, {"abc\0"sv, {}, {}},    {"abce"sv, {}, {}},   {"abcdef"sv, {}, {}},
        {"abcdefghj"sv, {}, {}}, {"b"sv, {}, {}},      {"\0"sv, {}, {}},     {"abcdefgh"sv, {}, {}},
    };
    NetReplyReader reader;
    const NetReply withoutNuls = Read(reader, plain);
    const NetReply withNuls = Read(reader, nuls);
    for (const Lookup& lookup : lookups) {
        // Built with its length, so that a key with a NUL is streamed whole into the message; the
        // byte count there tells apart keys that look the same on a screen.
        const std::string shown(lookup.key.data(), lookup.key.size());
        EXPECT_EQ(withoutNuls[lookup.key].GetInt64(), lookup.plain) << "\"" << shown << "\" (" << lookup.key.size() << " bytes) in " << plain;
        EXPECT_EQ(withNuls[lookup.key].GetInt64(), lookup.nuls) << "\"" << shown << "\" (" << lookup.key.size() << " bytes) in " << nuls;
    }
}

class RejectedTexts : public ::testing::TestWithParam<std::string> {};

TEST_P(RejectedTexts, GiveAnErrorNotAReply) {
    NetReplyReader reader;
    const auto read = reader.Read(ReplyBytes(GetParam()));
    EXPECT_FALSE(read.Ok());
    // A refusal must say why, since callers have only this text to show.
    EXPECT_NE(read.Error(), "");
    // The reader still reads the next text.
    EXPECT_EQ(Read(reader, R"({"resultCode":1})")["resultCode"].GetInt64(), 1);
}

// Most of these break the grammar, the number range or UTF-8. The last is well formed, with every
// bracket closed, and goes one level past MaxDepth, so its depth alone must get it refused.
INSTANTIATE_TEST_SUITE_P(Texts, RejectedTexts,
                         ::testing::Values("", "   ", "{", R"({"a":1,})", "[1,]", "01", "1e400", "-1e400", "{}x",
                                           R"("\ud800")", "\"\xFF\"", "\"\xC0\xAF\"", "nul", "'a'", "NaN",
                                           "[18446744073709551616", "\"a\x01\"",
                                           std::string(NetReplyReader::MaxDepth + 1, '[') +
                                               std::string(NetReplyReader::MaxDepth + 1, ']')));

TEST(ReplyReading, PaddedTextsAreReadInPlaceWhateverFollowsThem) {
    NetReplyReader reader;
    const std::string text = R"({"resultCode":1,"name":"무명의용사"})";
    // Each filler could pass for more of the text: a quote, a closing brace, a digit. A reader
    // that went by what it finds and not by the length given would read some of them differently.
    for (char filler : {'\0', '"', '}', '9', '\xFF'}) {
        std::string buffer = text + std::string(NetReplyReader::Padding, filler);
        // The view covers only the text, while true tells the reader that Padding more bytes can
        // be read behind it. Passing true for a text without them would let it read past the
        // buffer.
        const auto read = reader.Read(ReplyBytes(std::string_view(buffer).substr(0, text.size())), true);
        ASSERT_TRUE(read.Ok()) << read.Error();
        EXPECT_EQ((*read)["name"].GetString(), "무명의용사");
        // The size stays the same, so the bytes that were read are overwritten; a string that
        // still pointed into the buffer would now read as x's.
        buffer.assign(buffer.size(), 'x');  // the document keeps its own copy of what it read
        EXPECT_EQ((*read)["name"].GetString(), "무명의용사");
    }
}

TEST(ReplyReading, CopiesShareAndMovesHandOverTheDocument) {
    NetReplyReader reader;
    NetReply original = Read(reader, R"({"k":"v"})");
    NetReply copy = original;
    NetReply moved = std::move(original);
    // Reading the moved-from reply is meant here: a move leaves it empty and still usable, not in
    // an unknown state.
    EXPECT_FALSE(original.HasDocument());
    EXPECT_FALSE(original["k"].Exists());
    // The original gave its hold away and this drops the moved one, so the copy alone now holds
    // the document.
    moved = NetReply();
    EXPECT_EQ(copy["k"].GetString(), "v") << "the last holder keeps the document";
    // Assigning a reply to itself must not let the document go before taking it again, as this is
    // its last holder.
    copy = copy;
    EXPECT_EQ(copy["k"].GetString(), "v");
}

TEST(ReplyReading, RepliesHandedToAnotherThreadReadWhileTheReaderGoesOn) {
    NetReplyReader reader;
    std::mutex lock;
    std::deque<NetReply> queue;
    // Only this thread uses the reader. The queue is shared and is touched only under the lock.
    std::thread receiver([&] {
        for (int i = 0; i < 2000; ++i) {
            // The read is done outside the lock, so the other thread can let replies go while the
            // reader is taking its next document.
            NetReply reply = Read(reader, R"({"resultCode":1,"n":)" + std::to_string(i) + "}");
            std::lock_guard guard(lock);
            queue.push_back(std::move(reply));
        }
    });
    int next = 0;
    while (next < 2000) {
        // The reply is made anew in each round and let go at its end, so documents go back from a
        // different thread than the one that reads.
        NetReply reply;
        {
            std::lock_guard guard(lock);
            // Leaving the round drops the guard as well, so the other thread can get the lock and
            // fill the queue.
            if (queue.empty()) continue;
            reply = std::move(queue.front());
            queue.pop_front();
        }
        // One thread fills the queue in order and one empties it, so reply number next must hold
        // that number. A document reused too early would show a later one.
        ASSERT_EQ(reply["n"].GetInt64(), next) << "a pooled document is not reused while a reply holds it";
        ++next;
    }
    // The thread works on the reader, the lock and the queue by reference, so it must end before
    // they do.
    receiver.join();
}

TEST(ReplyPool, KeepsAtMostItsCountAndNeverALargeDocument) {
    auto pool = NetReplyPool::Create({.maxDocuments = 3, .maxCapacity = 4096});
    NetReplyReader reader(pool);
    {
        std::vector<NetReply> held;
        // All ten replies are alive at once, so no document can serve two of them and ten have to
        // be made.
        for (int i = 0; i < 10; ++i) held.push_back(Read(reader, R"({"i":)" + std::to_string(i) + "}"));
        EXPECT_EQ(pool->FreeCount(), 0u);
    }
    // Ten documents come back as the vector goes, and the pool has room for three.
    EXPECT_EQ(pool->FreeCount(), 3u) << "the rest were freed";
    EXPECT_LE(pool->LargestFreeCapacity(), 4096u);

    std::string snapshot = R"({"list":[)";
    // The comma goes before every item but the first. The finished text is 148900 bytes, far past
    // the 4096 that a kept document may have.
    for (int i = 0; i < 20000; ++i) snapshot += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
    snapshot += "]}";
    {
        const NetReply big = Read(reader, snapshot);
        EXPECT_EQ(big["list"].Size(), 20000u);
        EXPECT_EQ(pool->FreeCount(), 2u) << "the big text took a kept document and grew it";
    }
    EXPECT_EQ(pool->FreeCount(), 2u) << "a document grown past the cap is freed, not kept";
    EXPECT_LE(pool->LargestFreeCapacity(), 4096u);
    // Small replies still take the kept documents.
    const NetReply small = Read(reader, R"({"ok":true})");
    // Of the two kept documents one is in use, so one is left. A new document made for this reply
    // would have left both.
    EXPECT_EQ(pool->FreeCount(), 1u);
}

TEST(ReplyPool, ReadingIntoAReplyGivesItsDocumentBackFirst) {
    auto pool = NetReplyPool::Create({.maxDocuments = 3, .maxCapacity = 4096});
    NetReplyReader reader(pool);
    NetReply reply = Read(reader, R"({"n":1})");
    std::string error;
    // The false says that no readable bytes are promised behind the text.
    ASSERT_TRUE(reader.ReadInto(reply, ReplyBytes(R"({"n":2})"), false, error)) << error;
    EXPECT_EQ(reply["n"].GetInt64(), 2);
    // Had the reader taken a second document before letting the first go, one would be free now.
    EXPECT_EQ(pool->FreeCount(), 0u) << "the one document went back and was taken again";
    // From here two replies share the document, so the next read cannot reuse it and must take
    // another.
    const NetReply copy = reply;
    EXPECT_FALSE(reader.ReadInto(reply, ReplyBytes("{"), false, error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(reply.HasDocument()) << "a failed read leaves no document";
    EXPECT_EQ(copy["n"].GetInt64(), 2) << "a copy keeps the document the reply let go";
    EXPECT_EQ(pool->FreeCount(), 1u) << "the document taken for the failed read is back";
}

TEST(ReplyPool, OutlivesItsReaderWhileRepliesAreOut) {
    NetReply survivor;
    // A weak pointer watches the pool without keeping it alive, so it shows when the last real
    // holder is gone.
    std::weak_ptr<NetReplyPool> weak;
    {
        NetReplyReader reader;
        weak = reader.Pool();
        // The reply is declared outside the block, so it lives on when the reader, and with it the
        // reader's hold on the pool, goes.
        survivor = Read(reader, R"({"still":"here"})");
    }
    EXPECT_FALSE(weak.expired()) << "a reply keeps its pool";
    EXPECT_EQ(survivor["still"].GetString(), "here");
    survivor = NetReply();
    EXPECT_TRUE(weak.expired()) << "the last reply lets it go";
}

// A reader keeps the document its last reply let go for its next one; that document must count as kept, go
// back to the pool when the reader goes, and a reply let go after its reader went must still find its way back,
// into the next reader's hands or the pool's.
TEST(ReplyPool, DocumentsHandedBetweenRepliesComeBackWhenTheirReaderGoes) {
    std::weak_ptr<NetReplyPool> weak;
    NetReply late;
    {
        auto pool = NetReplyPool::Create({.maxDocuments = 3, .maxCapacity = 4096});
        // The pool's own handle ends with this block; after it only readers and replies could
        // still keep the pool.
        weak = pool;
        {
            NetReplyReader first(pool);
            NetReply a = Read(first, R"({"a":1})");
            // This second reply is held past the end of its reader, so its document has to come
            // back with that reader gone.
            late = Read(first, R"({"late":true})");
            a = NetReply();
            EXPECT_EQ(pool->FreeCount(), 1u) << "the document a let go is kept for the reader's next reply";
        }
        EXPECT_EQ(pool->FreeCount(), 1u) << "the reader went: its kept document is the pool's";

        NetReplyReader second(pool);
        // The document was read by the first reader and comes back while the second one is open:
        // one kept before, two now.
        late = NetReply();
        EXPECT_EQ(pool->FreeCount(), 2u) << "a reply let go after its reader went is kept";
        const NetReply b = Read(second, R"({"b":2})");
        const NetReply c = Read(second, R"({"c":3})");
        // Two documents were free, so the third reply needs a new one. At the end of the block the
        // replies go first, then their reader, then the pool's handle, in reverse order of their
        // making.
        const NetReply d = Read(second, R"({"d":4})");
        EXPECT_EQ(pool->FreeCount(), 0u) << "both kept documents were taken, then a new one made";
        EXPECT_EQ(b["b"].GetInt64(), 2);
        EXPECT_EQ(c["c"].GetInt64(), 3);
        EXPECT_EQ(d["d"].GetInt64(), 4);
    }
    EXPECT_TRUE(weak.expired()) << "with every reader and reply gone, nothing holds the pool";

    // A reply that outlives its reader and its pool's last handle lets the pool go when it goes, whether
    // the reader had a document in hand for its next reply or not.
    for (const bool keptInHand : {false, true}) {
        NetReply survivor;
        {
            NetReplyReader reader;
            weak = reader.Pool();
            survivor = Read(reader, R"({"still":"here"})");
            if (keptInHand) {
                // This reply goes at the end of its own braces, before the reader does, so the
                // reader has a document in hand when it is destroyed.
                const NetReply other = Read(reader, R"({"other":1})");
            }
        }
        EXPECT_FALSE(weak.expired()) << keptInHand;
        EXPECT_EQ(survivor["still"].GetString(), "here");
        // The pool must go at this point and no earlier: the survivor was its only holder, and a
        // document left in the reader's hand must not have kept it.
        survivor = NetReply();
        EXPECT_TRUE(weak.expired()) << keptInHand;
    }
}

TEST(ReplyFromJson, ReadsWhatTheClientWrote) {
    // The three members cover a signed number, text outside ASCII and a number that fits only an
    // unsigned 64-bit integer, the places where a way through text could lose something.
    const NetReply reply = NetReply::FromJson(NetJson{{"resultCode", 15}, {"netError", "연결 끊김"}, {"big", UINT64_MAX}});
    EXPECT_EQ(reply["resultCode"].GetInt64(), 15);
    EXPECT_EQ(reply["netError"].GetString(), "연결 끊김");
    EXPECT_EQ(reply["big"].GetUInt64(), UINT64_MAX);
    // Parse needs no reader from the caller, and the reply keeps its document for as long as it
    // lives. The root may be an array, which is read by position.
    const auto parsed = NetReply::Parse(R"([1,"x"])");
    ASSERT_TRUE(parsed.Ok());
    EXPECT_EQ(parsed->Root().At(1).GetString(), "x");
    EXPECT_FALSE(NetReply::Parse("{").Ok());
}

} // namespace
