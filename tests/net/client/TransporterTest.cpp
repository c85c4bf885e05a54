// Package framing and the receive state machine fed in arbitrary chunks.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "net/client/PackageProtocol.h"
#include "net/client/Transporter.h"

namespace {

// Checks that encode and decode agree on the package layout, and that a Transporter hands its
// processor whole packages in order however the byte stream is cut. The tests pass null as the
// transporter's first argument and call processBytes themselves, so no connection takes part.
// Callbacks record what arrives, and the tests compare that record and the transport state after
// each step. The later tests cover the size limit and the rule that a closed transport stays
// closed, also when the processor closes it in the middle of a chunk.
TEST(PackageFraming, HeaderIsTypeThenBigEndian24BitLength) {
    EXPECT_EQ(PackageProtocol::encode(PackageType::PKG_HEARTBEAT), (std::vector<uint8_t>{3, 0, 0, 0}));
    // The three length bytes differ (1, 2, 3), so a swapped byte order would show in the header
    // check below.
    std::vector<uint8_t> body(0x010203, 0xAB);
    const auto framed = PackageProtocol::encode(PackageType::PKG_DATA, body);
    EXPECT_EQ(std::vector<uint8_t>(framed.begin(), framed.begin() + 4), (std::vector<uint8_t>{4, 0x01, 0x02, 0x03}));
    const auto p = PackageProtocol::decode(framed);
    ASSERT_TRUE(p.Ok());
    EXPECT_EQ(p->type, PackageType::PKG_DATA);
    EXPECT_EQ(p->body, body);
    // Two bytes are fewer than a header, and decode reports that through its result. An oversized
    // body given to encode throws instead.
    EXPECT_FALSE(PackageProtocol::decode(std::vector<uint8_t>{4, 0}).Ok());
    EXPECT_THROW(PackageProtocol::encode(PackageType::PKG_DATA, std::vector<uint8_t>(PackageProtocol::MaxBodyLength + 1)),
                 NetProtocolError);
}

// What the callbacks of one transporter recorded. Packages are copied because the span handed to
// the processor is a view into storage the transporter goes on using.
struct Received {
    std::vector<std::vector<uint8_t>> packages;
    int disconnects = 0;
};

// The result includes the four header bytes, so a 5-byte body gives 9 bytes of stream. The cuts of
// the chunk cases count those bytes too.
std::vector<uint8_t> Frame(PackageType type, size_t bodyLength, uint8_t fill) {
    return PackageProtocol::encode(type, std::vector<uint8_t>(bodyLength, fill));
}

struct ChunkCase {
    const char* name;
    std::vector<std::vector<uint8_t>> packages;
    // The cuts may not add up to more than the joined packages, since the test forms its spans
    // from them unchecked.
    std::vector<size_t> cuts;  // chunk sizes; the rest goes in a last chunk
    size_t deliveredBeforeLastChunk;
};

class ChunkedStream : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkedStream, DeliversWholePackagesInOrder) {
    Received got;
    // The volatile read touches the last padding byte, at size + Padding - 1; volatile keeps the
    // compiler from dropping a read whose value is unused.
    Transporter t(nullptr, {}, [&](std::span<uint8_t> p) {
        got.packages.emplace_back(p.begin(), p.end());
        // A reader may read Padding bytes past every package (checked by the sanitizer build).
        [[maybe_unused]] volatile uint8_t last = p.data()[p.size() + Transporter::Padding - 1];
    }, [&] { ++got.disconnects; });
    std::vector<uint8_t> stream;
    for (const auto& p : GetParam().packages) stream.insert(stream.end(), p.begin(), p.end());
    size_t offset = 0;
    for (size_t cut : GetParam().cuts) {
        t.processBytes(std::span<const uint8_t>(stream.data() + offset, cut));
        offset += cut;
    }
    // Counting before the last chunk shows that a package is handed on as soon as its final byte
    // arrives, not when later bytes follow.
    EXPECT_EQ(got.packages.size(), GetParam().deliveredBeforeLastChunk);
    // When the cuts already cover the stream, as in the lone heartbeat case with its single cut of
    // 4, no empty chunk is sent.
    if (offset < stream.size()) t.processBytes(std::span<const uint8_t>(stream.data() + offset, stream.size() - offset));
    EXPECT_EQ(got.packages, GetParam().packages);
    EXPECT_EQ(got.disconnects, 0);
    EXPECT_EQ(t.transportState(), TransportState::readHead);
}

const auto kHeartbeat = Frame(PackageType::PKG_HEARTBEAT, 0, 0);
const auto kSmall = Frame(PackageType::PKG_DATA, 5, 0x11);
const auto kLarge = Frame(PackageType::PKG_DATA, 3000, 0x22);

// In the last case the stream is 3004 + 9 + 4 + 9 = 3026 bytes and the cuts cover 1000 + 2022 =
// 3022. The final small package lacks 4 bytes, so three packages are out before the last chunk.
// ByteByByte feeds 12 of 13 bytes, which leaves the heartbeat one byte short and only the small
// package delivered.
INSTANTIATE_TEST_SUITE_P(
    Splits, ChunkedStream,
    ::testing::Values(ChunkCase{"HeartbeatEndingTheChunkIsDeliveredAtOnce", {kHeartbeat}, {4}, 1},
                      ChunkCase{"HeaderSplitOneThree", {kSmall}, {1, 3}, 0},
                      ChunkCase{"HeaderSplitThreeOne", {kSmall}, {3, 1}, 0},
                      ChunkCase{"BodySplitAcrossThreeReads", {kSmall}, {5, 2, 1}, 0},
                      ChunkCase{"TwoWholeAndFirstByteOfThird", {kSmall, kHeartbeat, kSmall}, {9 + 4 + 1}, 2},
                      ChunkCase{"BodyBiggerThanTheReadBuffer", {kLarge}, {1000, 1024, 900}, 0},
                      ChunkCase{"ByteByByte", {kSmall, kHeartbeat}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1},
                      ChunkCase{"EmptyPackageWhoseHeaderEndsTheSecondRead", {kHeartbeat, kSmall}, {2, 2}, 1},
                      ChunkCase{"WholePackagesAfterOneGathered", {kLarge, kSmall, kHeartbeat, kSmall}, {1000, 2004 + 9 + 4 + 9 - 4}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransporterCutting, PackagesOneReadHoldsAreHandedOnWhereTheyLie) {
    std::vector<bool> inReadBuffer;
    // The processor needs the transporter it belongs to, which does not exist yet when the lambda
    // is written. The pointer is set before processBytes, the call that runs the processor.
    Transporter* self = nullptr;
    Transporter t(nullptr, {}, [&](std::span<uint8_t> p) {
        const auto buffer = self->readBuffer();
        inReadBuffer.push_back(p.data() >= buffer.data() && p.data() + p.size() <= buffer.data() + buffer.size());
        p[PackageProtocol::HeadLength] ^= 0xFF;  // deciphering in place changes only this package
    }, [] {});
    self = &t;
    std::vector<uint8_t> stream = kSmall;
    stream.insert(stream.end(), kHeartbeat.begin(), kHeartbeat.end());
    stream.insert(stream.end(), kLarge.begin(), kLarge.end());
    stream.insert(stream.end(), kSmall.begin(), kSmall.end());
    // One call gets all 9 + 4 + 3004 + 9 = 3026 bytes, so the transporter itself has to split them
    // into reads.
    t.processBytes(stream);
    // The small one and the heartbeat lie in the first read; the large one spans reads and is gathered; the last
    // small one begins in the same read as the large one's end.
    EXPECT_EQ(inReadBuffer, (std::vector<bool>{true, true, false, true}));
}

TEST(TransporterLimits, OversizedPackageClosesTheTransportInsteadOfAllocating) {
    Received got;
    Transporter t(nullptr, {}, [&](std::span<uint8_t> p) { got.packages.emplace_back(p.begin(), p.end()); },
                  [&] { ++got.disconnects; }, 1024);
    // The length 0x000401 is 1025, one above the limit of 1024 given to the constructor. No body
    // byte is sent, so the announced length alone must cause the close.
    const std::vector<uint8_t> header{4, 0x00, 0x04, 0x01};  // 1025 bytes announced
    t.processBytes(header);
    EXPECT_EQ(t.transportState(), TransportState::closed);
    EXPECT_EQ(got.disconnects, 1);
    t.processBytes(kSmall);
    EXPECT_TRUE(got.packages.empty()) << "nothing is processed after close";
}

TEST(TransporterLimits, OversizedPackageWhoseHeaderSpansReadsClosesTheTransportToo) {
    Received got;
    Transporter t(nullptr, {}, [&](std::span<uint8_t> p) { got.packages.emplace_back(p.begin(), p.end()); },
                  [&] { ++got.disconnects; }, 1024);
    std::vector<uint8_t> stream = kSmall;
    const std::vector<uint8_t> header{4, 0x00, 0x04, 0x01};  // 1025 bytes announced
    // Half a header gives no length to judge yet, so the state stays readHead until the other two
    // bytes come. This covers the limit check for a header pieced together from two reads.
    stream.insert(stream.end(), header.begin(), header.begin() + 2);
    t.processBytes(stream);
    EXPECT_EQ(t.transportState(), TransportState::readHead);
    t.processBytes(std::vector<uint8_t>(header.begin() + 2, header.end()));
    EXPECT_EQ(t.transportState(), TransportState::closed);
    EXPECT_EQ(got.disconnects, 1);
    // The package completed before the oversized header stays delivered.
    EXPECT_EQ(got.packages, std::vector<std::vector<uint8_t>>{kSmall});
}

TEST(TransporterLimits, AClosedTransportStaysClosedWhateverItWasReading) {
    // Closed from outside between reads: in the middle of a gathered body, of a cut header, or between packages.
    // The reading that was under way must neither hand on a package nor bring the state back.
    const std::vector<uint8_t> large = Frame(PackageType::PKG_DATA, 3000, 0x5A);
    const struct {
        const char* when;
        // The count includes the header: 1500 bytes are 4 of header and 1496 of the 3000-byte
        // body.
        size_t before;  // bytes of `large` read before the close
        TransportState reading;
    } cases[] = {{"mid-body", 1500, TransportState::readBody},
                 {"cut header", 2, TransportState::readHead},
                 {"between packages", 0, TransportState::readHead}};
    for (const auto& c : cases) {
        Received got;
        Transporter t(nullptr, {}, [&](std::span<uint8_t> p) { got.packages.emplace_back(p.begin(), p.end()); },
                      [&] { ++got.disconnects; });
        t.processBytes(std::span<const uint8_t>(large).first(c.before));
        EXPECT_EQ(t.transportState(), c.reading) << c.when;
        t.close();
        EXPECT_EQ(t.transportState(), TransportState::closed) << c.when;
        // First the bytes that would have completed the interrupted package, then a whole new one,
        // so both resuming and starting afresh are ruled out.
        t.processBytes(std::span<const uint8_t>(large).subspan(c.before));
        t.processBytes(kSmall);
        EXPECT_EQ(t.transportState(), TransportState::closed) << c.when;
        EXPECT_TRUE(got.packages.empty()) << c.when;
    }
}

TEST(TransporterLimits, ClosingFromTheProcessorStopsTheRestOfTheChunk) {
    std::vector<std::vector<uint8_t>> got;
    Transporter* self = nullptr;
    Transporter t(nullptr, {}, [&](std::span<uint8_t> p) {
        // The package is recorded before the close, so the expected count is 1. The second package
        // lies in the same chunk and would raise it to 2 if the cutting loop did not look at the
        // state after each callback.
        got.emplace_back(p.begin(), p.end());
        self->close();
    }, [] {});
    self = &t;
    std::vector<uint8_t> two = kSmall;
    two.insert(two.end(), kSmall.begin(), kSmall.end());
    t.processBytes(two);
    EXPECT_EQ(got.size(), 1u);
}

} // namespace
