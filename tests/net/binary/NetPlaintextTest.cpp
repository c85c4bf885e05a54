// The binary body writer and reader: exact little-endian bytes, the buffer limit, and bounded reads.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "net/binary/NetPlaintextMaker.h"
#include "net/binary/NetPlaintextReader.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Checks the binary body format from both ends. The write table compares the maker's output with
// literal bytes, which pins the format itself; the round trip then shows that the reader agrees
// with the maker. The remaining tests cover the edges: a full buffer throws, while a reader short
// of data gives zero or no value and leaves the caller's position alone. Reads depend on order,
// because nothing in the bytes tells which type comes next.
struct WriteCase {
    const char* name;
    std::function<void(NetPlaintextMaker&)> write;
    Bytes expected;
};

// Lowest byte first throughout: 1.0f has the bits 0x3F800000 and is written 00 00 80 3F. Texts and
// byte runs are led by a 4-byte count, so "abc" takes 7 bytes and an empty text 4.
const WriteCase kWriteCases[] = {
    {"UInt32One", [](NetPlaintextMaker& m) { m.WriteUInt32(1); }, {0x01, 0x00, 0x00, 0x00}},
    {"Int16MinusTwo", [](NetPlaintextMaker& m) { m.WriteInt16(-2); }, {0xFE, 0xFF}},
    {"UInt16", [](NetPlaintextMaker& m) { m.WriteUInt16(0xABCD); }, {0xCD, 0xAB}},
    {"Int32Negative", [](NetPlaintextMaker& m) { m.WriteInt32(-1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
    {"Int64", [](NetPlaintextMaker& m) { m.WriteInt64(0x0102030405060708); },
     {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
    {"UInt64Max", [](NetPlaintextMaker& m) { m.WriteUint64(~0ull); }, Bytes(8, 0xFF)},
    {"FloatOne", [](NetPlaintextMaker& m) { m.WriteFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
    {"DoubleMinusTwo", [](NetPlaintextMaker& m) { m.WriteDouble(-2.0); },
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0}},
    {"BoolTrueFalse", [](NetPlaintextMaker& m) { m.WriteBool(true); m.WriteBool(false); }, {0x01, 0x00}},
    {"StringAbc", [](NetPlaintextMaker& m) { m.WriteString("abc"); }, {0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63}},
    {"StringEmpty", [](NetPlaintextMaker& m) { m.WriteString(""); }, {0x00, 0x00, 0x00, 0x00}},
    // Two Hangul syllables: the count is of UTF-8 bytes, not characters.
    {"StringHangulCountsBytes", [](NetPlaintextMaker& m) { m.WriteString("\xEA\xB0\x80\xEB\x82\x98"); },
     {0x06, 0x00, 0x00, 0x00, 0xEA, 0xB0, 0x80, 0xEB, 0x82, 0x98}},
    {"Bytes", [](NetPlaintextMaker& m) { const uint8_t b[] = {9, 8}; m.WriteBytes(b); }, {0x02, 0, 0, 0, 9, 8}},
};

class WriterBytesTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriterBytesTest, WritesExactLittleEndianBytes) {
    NetPlaintextMaker maker;
    GetParam().write(maker);
    EXPECT_EQ(maker.ExtractData(), GetParam().expected);
    // Extracting the data does not rewind the maker; the offset still equals the bytes written.
    EXPECT_EQ(maker.Offset(), static_cast<int32_t>(GetParam().expected.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, WriterBytesTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetPlaintextMakerTest, WritesReturnTheNewOffsetAndResetStartsAfresh) {
    NetPlaintextMaker maker;
    EXPECT_EQ(maker.WriteUInt32(7), 4);
    // The result is the end position, not the size of this write: 4 + 8 = 12.
    EXPECT_EQ(maker.WriteInt64(7), 12);
    maker.Reset();
    EXPECT_TRUE(maker.ExtractData().empty());
    EXPECT_EQ(maker.WriteBool(true), 1);
}

TEST(NetPlaintextMakerTest, BufferEndFitsExactlyAndOverflowWritesNothing) {
    NetPlaintextMaker maker;
    // Eight bytes short of the buffer: four for the count in front of the filler and four for the
    // Int32 that fills the rest.
    const std::vector<uint8_t> filler(NetPlaintextMaker::BufferSize - 8, 0xAA);
    maker.WriteBytes(filler);  // 4-byte count + filler = 1,048,572 bytes
    ASSERT_EQ(maker.Offset(), 1'048'572);
    EXPECT_EQ(maker.WriteInt32(5), 1'048'576);
    try {
        // With the buffer full, even one byte must throw.
        maker.WriteBool(true);
        FAIL() << "expected an overflow";
    } catch (const NetBufferOverflow& error) {
        EXPECT_STREQ(error.what(), "NET BUFFER OVERFLOW!");
    }
    // The failed write has not moved the offset.
    EXPECT_EQ(maker.Offset(), 1'048'576);
    maker.Reset();
    // The bytes alone would fit an empty buffer; their 4-byte count makes the total too long.
    EXPECT_THROW(maker.WriteBytes(std::vector<uint8_t>(NetPlaintextMaker::BufferSize, 0)), NetBufferOverflow);
}

TEST(NetPlaintextReaderTest, ReadsBackWhatTheWriterWrote) {
    NetPlaintextMaker maker;
    maker.WriteInt16(-2);
    maker.WriteUInt32(0xDEADBEEF);
    maker.WriteInt64(-5);
    maker.WriteDouble(0.5);
    maker.WriteString("abc");
    maker.WriteBool(true);
    const Bytes bytes = maker.ExtractData();
    size_t at = 0;
    EXPECT_EQ(NetPlaintextReader::ReadInt16(bytes, at), -2);
    EXPECT_EQ(NetPlaintextReader::ReadUInt32(bytes, at), 0xDEADBEEFu);
    EXPECT_EQ(NetPlaintextReader::ReadInt64(bytes, at), -5);
    EXPECT_EQ(NetPlaintextReader::ReadDouble(bytes, at), 0.5);
    const size_t beforeString = at;
    EXPECT_EQ(NetPlaintextReader::ReadString(bytes, at), "abc");
    // Four bytes of count and three of text.
    EXPECT_EQ(at, beforeString + 7);
    EXPECT_TRUE(NetPlaintextReader::ReadBool(bytes, at));
    // Everything is used up: 2 + 4 + 8 + 8 + 7 + 1 = 30 bytes.
    EXPECT_EQ(at, bytes.size());
}

TEST(NetPlaintextReaderTest, ShortDataGivesZeroAndKeepsThePosition) {
    const Bytes three = {1, 2, 3};
    size_t at = 0;
    EXPECT_EQ(NetPlaintextReader::ReadInt32(three, at), 0);
    EXPECT_EQ(at, 0u);
    // Exactly at the end, where even a one-byte read finds nothing.
    at = 3;
    EXPECT_FALSE(NetPlaintextReader::ReadBool(three, at));
    EXPECT_EQ(NetPlaintextReader::ReadInt8(three, at), 0);
    at = 99;  // a position past the end is answered, not read
    EXPECT_EQ(NetPlaintextReader::ReadUInt64(three, at), 0u);
    EXPECT_EQ(at, 99u);
    at = 2;
    // The last byte can still be read, and 0xFF comes back signed as -1.
    EXPECT_EQ(NetPlaintextReader::ReadInt8(Bytes{0, 0, 0xFF}, at), -1);
}

TEST(NetPlaintextReaderTest, CountedReadsRefuseBadCounts) {
    struct Case {
        Bytes bytes;
    };
    const Case cases[] = {
        {{0x05, 0, 0, 0, 'a', 'b'}},          // count longer than what is left
        {{0xFF, 0xFF, 0xFF, 0xFF, 'a'}},      // negative count
        {{0x01, 0}},                          // no whole count
    };
    for (const Case& c : cases) {
        size_t at = 0;
        EXPECT_FALSE(NetPlaintextReader::ReadString(c.bytes, at).has_value());
        EXPECT_FALSE(NetPlaintextReader::ReadBytes(c.bytes, at).has_value());
        // A refused read gives back the count's four bytes too, so the position is where it began.
        EXPECT_EQ(at, 0u);
    }
    size_t at = 0;
    // A count of zero is valid: it yields an empty text, not a missing one, and moves past the
    // count.
    EXPECT_EQ(NetPlaintextReader::ReadString(Bytes{0, 0, 0, 0}, at), "");
    EXPECT_EQ(at, 4u);
}

} // namespace
