// The route-described binary body codec: positional fields, absent fields, repeats, nesting and bounds.
#include <gtest/gtest.h>

#include <vector>

#include "net/client/Protobuf.h"

namespace {

// Runs the Protobuf codec on hand-written route descriptions and compares the bytes, decoded
// objects or error texts with literals. Most tests pass a description to Codec(), which files it
// under "route" for both directions, so a body can be encoded and read back with one layout. kDesc
// is the shared layout: a required int32, then an optional string and an optional int16. The
// expected bytes are little endian, with a four-byte count in front of texts and repeated fields.
const NetJson kDesc = NetJson::parse(R"({
  "__tags": {"1": "a", "2": "b", "3": "c"},
  "a": {"option": "required", "type": "int32"},
  "b": {"option": "optional", "type": "string"},
  "c": {"option": "optional", "type": "int16"}
})");

// An empty serverDesc is replaced by clientDesc, so passing an empty object explicitly gives the
// same codec as leaving the argument out.
Protobuf Codec(const NetJson& clientDesc, const NetJson& serverDesc = NetJson::object()) {
    return Protobuf(NetJson{{"route", clientDesc}}, NetJson{{"route", serverDesc.empty() ? clientDesc : serverDesc}});
}

struct EncodeCase {
    const char* name;
    NetJson value;
    std::vector<uint8_t> bytes;
};

class TopLevelEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(TopLevelEncode, WritesFieldsInTagOrderAndStopsAtAnAbsentOptional) {
    auto codec = Codec(kDesc);
    EXPECT_EQ(*codec.encode("route", GetParam().value), GetParam().bytes);
}

// In "All", -1 is four FF bytes, the syllable is three UTF-8 bytes behind the count 3, and 258
// (0x0102) is written 02 01. In the second row "c" is given but not written, because the absent
// "b" before it already ended the message. The last row writes zero for the required "a", the
// count 0 for the empty text, and stops at the absent "c".
INSTANTIATE_TEST_SUITE_P(
    Values, TopLevelEncode,
    ::testing::Values(EncodeCase{"OnlyFirst", {{"a", 5}}, {5, 0, 0, 0}},
                      EncodeCase{"AbsentSecondEndsTheMessage", {{"a", 5}, {"c", 7}}, {5, 0, 0, 0}},
                      EncodeCase{"All", {{"a", -1}, {"b", "가"}, {"c", 258}},
                                 {0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0xEA, 0xB0, 0x80, 0x02, 0x01}},
                      EncodeCase{"RequiredAbsentTakesItsInitialValue", {{"b", ""}}, {0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NestedEncode, AbsentFieldsOfANestedMessageTakeInitialValues) {
    // kDesc is spliced in as text to become the nested message "Inner"; the two closing braces
    // after it end "__messages" and the outer description.
    const NetJson outer = NetJson::parse(R"({"__tags":{"1":"inner","2":"list"},
        "inner":{"option":"required","type":"Inner"},
        "list":{"option":"repeated","type":"int8"},
        "__messages":{"Inner":)" + kDesc.dump() + "}}");
    auto codec = Codec(outer);
    // Inside a nested message an absent optional does not end the output as it does at top level.
    // The 14 bytes are 4 for "a", 4 for the empty text's count, 2 for the int16 and 4 for the
    // list's count.
    EXPECT_EQ(*codec.encode("route", NetJson{{"inner", {{"a", 1}}}}),
              (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
        << "string becomes 00 00 00 00, int16 00 00, and the missing repeated field the count 0";
    // An empty nested object still takes its full ten bytes. The list follows as count 2 and one
    // byte per int8, -2 being FE.
    EXPECT_EQ(*codec.encode("route", NetJson{{"inner", NetJson::object()}, {"list", {1, -2}}}),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0xFE}));
}

TEST(TopLevelDecode, TrailingAbsentOptionalsStayAbsent) {
    auto codec = Codec(kDesc);
    // The body ends after "a", so "b" and "c" must be missing keys, not nulls or initial values.
    const auto decoded = codec.decode("route", std::vector<uint8_t>{5, 0, 0, 0});
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, (NetJson{{"a", 5}}));
    const auto full = codec.decode("route", *codec.encode("route", NetJson{{"a", 9}, {"b", "값"}, {"c", -3}}));
    EXPECT_EQ(*full, (NetJson{{"a", 9}, {"b", "값"}, {"c", -3}}));
}

TEST(TagGaps, TheFirstMissingTagEndsTheFieldList) {
    // "c" is required and the value supplies it, yet tag 2 is missing, so the walk over the tags
    // ends after "a" and one byte comes out.
    const NetJson gap = NetJson::parse(R"({"__tags":{"1":"a","3":"c"},
        "a":{"option":"required","type":"uint8"},"c":{"option":"required","type":"uint8"}})");
    auto codec = Codec(gap);
    EXPECT_EQ(*codec.encode("route", NetJson{{"a", 1}, {"c", 2}}), (std::vector<uint8_t>{1}));
}

TEST(SimpleTypes, EveryTypeRoundTrips) {
    const NetJson all = NetJson::parse(R"({"__tags":{"1":"i8","2":"u8","3":"i16","4":"u16","5":"i32","6":"u32",
        "7":"i64","8":"u64","9":"f","10":"d","11":"b","12":"s"},
        "i8":{"option":"required","type":"int8"},"u8":{"option":"required","type":"uint8"},
        "i16":{"option":"required","type":"int16"},"u16":{"option":"required","type":"uint16"},
        "i32":{"option":"required","type":"int32"},"u32":{"option":"required","type":"uint32"},
        "i64":{"option":"required","type":"int64"},"u64":{"option":"required","type":"uint64"},
        "f":{"option":"required","type":"float"},"d":{"option":"required","type":"double"},
        "b":{"option":"required","type":"bool"},"s":{"option":"required","type":"string"}})");
    auto codec = Codec(all);
    // The unsigned values lie above the signed maximum of their width, such as 250 for 8 bits, so
    // reading them as signed would show. 1.5 and -2.25 are exact in binary, which lets the round
    // trip be compared for equality.
    const NetJson value = {{"i8", -5},  {"u8", 250},       {"i16", -300}, {"u16", 65000}, {"i32", -70000},
                           {"u32", 4000000000u}, {"i64", -5000000000LL}, {"u64", 18000000000000000000ULL},
                           {"f", 1.5}, {"d", -2.25}, {"b", true}, {"s", "무명"}};
    const auto bytes = *codec.encode("route", value);
    // One term per field in tag order; the final 4 + 6 is the text's count and its two three-byte
    // syllables, 53 bytes in all.
    EXPECT_EQ(bytes.size(), 1u + 1 + 2 + 2 + 4 + 4 + 8 + 8 + 4 + 8 + 1 + 4 + 6);
    EXPECT_EQ(*codec.decode("route", bytes), value);
}

TEST(DecodeBounds, ShortBodiesLeaveFieldsOutAndRepeatedElementsNull) {
    const NetJson rep = NetJson::parse(R"({"__tags":{"1":"n","2":"s"},
        "n":{"option":"repeated","type":"int32"},"s":{"option":"required","type":"string"}})");
    auto codec = Codec(rep);
    // The count says 2, but after the 7 a single byte remains, too few for an int32. That element
    // becomes null, and "s" is left out although it is required.
    const auto partial = codec.decode("route", std::vector<uint8_t>{2, 0, 0, 0, 7, 0, 0, 0, 1});
    EXPECT_EQ(*partial, NetJson::parse(R"({"n":[7,null]})"));
    const auto emptyText = codec.decode("route", std::vector<uint8_t>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(*emptyText, NetJson::parse(R"({"n":[],"s":""})")) << "a count below 1 reads as empty text";
    // The count is 0x7FFFFFFF, over two billion elements, with one byte left in the body.
    EXPECT_FALSE(codec.decode("route", std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x7F, 1}).Ok())
        << "a repeated count the body cannot hold is refused instead of allocating";
}

TEST(DescriptionErrors, CarryTheCodecsTexts) {
    auto noTags = Protobuf(NetJson{{"r", NetJson::object()}}, NetJson{{"r", NetJson::object()}});
    EXPECT_EQ(noTags.encode("r", NetJson::object()).Error(), "Not found encode __tags at r");
    EXPECT_EQ(noTags.decode("r", std::vector<uint8_t>{}).Error(), "Not found decode __tags at r");
    // "Missing" is neither a simple type nor a key of "__messages", so the lookup fails on the
    // description, whatever value is encoded.
    const NetJson unknown = NetJson::parse(R"({"__tags":{"1":"x"},"x":{"option":"required","type":"Missing"},"__messages":{}})");
    auto codec = Codec(unknown);
    EXPECT_EQ(codec.encode("route", NetJson{{"x", NetJson::object()}}).Error(), "Not Found encode Protobuf type : Missing");
    EXPECT_EQ(Protobuf::Util::getInitTypeValue("Missing").Error(), "Not found Protobuf type : Missing");
    EXPECT_FALSE(codec.encode("undescribed", NetJson::object()));
}

TEST(DescriptionErrors, SelfContainingDescriptionsAndHugeBodiesAreBounded) {
    // "Loop" requires a field of its own type. Filling in the absent "me" would need another
    // "Loop" without end, so encode has to give up with an error even for an empty value.
    const NetJson loop = NetJson::parse(R"({"__tags":{"1":"me"},"me":{"option":"required","type":"Loop"},
        "__messages":{"Loop":{"__tags":{"1":"me"},"me":{"option":"required","type":"Loop"},"__messages":{}}}})");
    auto looping = Codec(loop);
    EXPECT_FALSE(looping.encode("route", NetJson::object()).Ok());
    const NetJson text = NetJson::parse(R"({"__tags":{"1":"s"},"s":{"option":"required","type":"string"}})");
    auto big = Codec(text);
    // The text alone is as long as the work buffer, and its four count bytes come on top.
    EXPECT_EQ(big.encode("route", NetJson{{"s", std::string(MsgEncoder::WorkBufferSize, 'x')}}).Error(),
              "A PACKET IS TOO LONG.");
}

} // namespace
