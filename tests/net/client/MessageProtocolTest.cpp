// The message codec: byte layouts of requests, notifies and binary messages, route dictionary, and decoding.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/client/Crypt.h"
#include "net/client/MessageProtocol.h"
#include "net/client/PackageProtocol.h"

namespace {

// The decoded message (nothing when dropped), when the codec read the bytes without an error.
std::optional<Message> Decode(MessageProtocol& codec, std::vector<uint8_t>& bytes) {
    // decode works on the bytes in place, so it needs a mutable buffer; a test that decodes the
    // same message twice has to copy it first.
    auto result = codec.decode(bytes);
    EXPECT_TRUE(result.Ok()) << result.Error();
    // An error also returns nothing, but the expectation above has then already failed the test.
    // An empty result in a passing test therefore means that the codec dropped the message without
    // calling it malformed.
    return result.Ok() ? std::move(*result) : std::nullopt;
}

// The cipher's keys are static state shared by all codecs, so the fixture switches the cipher off
// on both sides of each test. Its codec has no route codes and no described routes: routes travel
// as text and bodies as JSON.
class MessageCodec : public ::testing::Test {
protected:
    void SetUp() override { Crypt::SetPassThrough(); }
    // Tests that set keys do not reset them themselves; without this the next suite would read and
    // write enciphered bytes.
    void TearDown() override { Crypt::SetPassThrough(); }
    MessageProtocol plain{NetJson::object(), NetJson::object(), NetJson::object()};
};

TEST_F(MessageCodec, RequestWithRouteTextLaysOutFlagIdLengthRouteBody) {
    const std::string route = std::string("connector.entryHandler.") + "enter";
    ASSERT_EQ(route.size(), 28u);
    const auto bytes = plain.encode(route, 1, NetJson{{"version", 100}});
    // Flag 0x00 is a request with its route as text, 0x01 is the id as a varint, and 28 is the
    // route's length in one byte. The body follows the route with no length of its own: it runs to
    // the end of the message.
    std::vector<uint8_t> expected{0x00, 0x01, 28};
    for (char c : route) expected.push_back(static_cast<uint8_t>(c));
    for (char c : std::string(R"({"version":100})")) expected.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(bytes, expected);
    // A response carries only an id, so encoding a request must record which route that id was
    // sent to.
    EXPECT_EQ(plain.reqMap().at(1), route);
}

TEST_F(MessageCodec, RequestWithDictionaryRouteUsesItsCode) {
    MessageProtocol withDict(NetJson{{"connector.entryHandler.enter", 0x0102}}, NetJson::object(), NetJson::object());
    const auto bytes = withDict.encode("connector.entryHandler.enter", 1, NetJson::object());
    // The low bit of the flag says that the route is a code. The code 0x0102 then takes two bytes,
    // high byte first, in place of the length and the text.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x01, 0x01, 0x01, 0x02, '{', '}'}));
}

TEST(RouteDictionary, CodesWrapTo16BitsAndNonIntegerCodesAreSkipped) {
    // 65537 is 0x10001, and its low 16 bits give 1. The float 2.0 is taken because it holds a
    // whole number, while the text "7" is skipped although it looks like one.
    const MessageProtocol codec(NetJson::parse(R"({"a":65537,"b":1e92,"c":"7","d":2.0})"), NetJson::object(), NetJson::object());
    EXPECT_EQ(codec.dict().at("a"), 1);
    EXPECT_EQ(codec.dict().count("b"), 0u) << "a float no integer can hold is no code";
    EXPECT_EQ(codec.dict().count("c"), 0u);
    EXPECT_EQ(codec.dict().at("d"), 2);
}

TEST_F(MessageCodec, NotifyCarriesNoIdAndIsNotRemembered) {
    const auto bytes = plain.encode("a.b.c", 0, NetJson::object());
    // Id 0 makes the message a notify: the flag becomes 0x02 and the route length follows it
    // directly, with no id byte between them.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x02, 5, 'a', '.', 'b', '.', 'c', '{', '}'}));
    EXPECT_TRUE(plain.reqMap().empty());
}

TEST_F(MessageCodec, HangulBodyTravelsAsUtf8) {
    const auto bytes = plain.encode("r", 0, NetJson{{"name", "무명의용사"}});
    const std::string body(bytes.begin() + 3, bytes.end());
    EXPECT_EQ(body, R"({"name":"무명의용사"})");
}

// A value and its varint: seven bits to a byte, with the high bit set on each byte that has
// another after it. For 300 the low seven bits are 0x2C, written as 0xAC with the high bit, and
// the remaining 300 >> 7 = 2 ends it as 0x02.
struct VarintCase {
    uint32_t value;
    std::vector<uint8_t> bytes;
};

class Varint : public ::testing::TestWithParam<VarintCase> {};

TEST_P(Varint, EncodesLeastSignificantGroupFirstAndReadsBack) {
    std::vector<uint8_t> out;
    MessageProtocol::writeVarint(out, GetParam().value);
    EXPECT_EQ(out, GetParam().bytes);
    size_t offset = 0;
    EXPECT_EQ(MessageProtocol::readVarint(out, offset), GetParam().value);
    // The reader moves the offset just past the varint, which is where the next field of a message
    // begins.
    EXPECT_EQ(offset, out.size());
}

// The values sit at the edges of the encoded length: 127 is the last to fit one byte and 128 the
// first to need two, 16383 fills two bytes and 2^28 - 1 fills four. The largest 32-bit value needs
// a fifth byte, which holds only its top four bits, 0x0F.
INSTANTIATE_TEST_SUITE_P(Values, Varint,
                         ::testing::Values(VarintCase{0, {0x00}}, VarintCase{127, {0x7F}}, VarintCase{128, {0x80, 0x01}},
                                           VarintCase{300, {0xAC, 0x02}}, VarintCase{16383, {0xFF, 0x7F}},
                                           VarintCase{(1u << 28) - 1, {0xFF, 0xFF, 0xFF, 0x7F}},
                                           VarintCase{0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}));

TEST(VarintBounds, TruncatedOverlongAndOversizedVarintsAreRefused) {
    // The first ends while its high bit still promises another byte, the second runs to six bytes,
    // and the third has five but its last, 0x1F, sets a bit beyond the 32 that fit.
    for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>{0x80}, std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},
                                            std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x1F}}) {
        size_t offset = 0;
        EXPECT_FALSE(MessageProtocol::readVarint(bad, offset));
    }
}

struct RouteLengthCase {
    std::string route;
    bool accepted;
};

class RouteLength : public ::testing::TestWithParam<RouteLengthCase> {};

TEST_P(RouteLength, CountsUtf8BytesNotCharacters) {
    MessageProtocol codec(NetJson::object(), NetJson::object(), NetJson::object());
    // Both encoders must apply the same limit, as each writes the route's length into a single
    // byte.
    if (GetParam().accepted) {
        EXPECT_NO_THROW(codec.encode(GetParam().route, 1, NetJson::object()));
        EXPECT_NO_THROW(codec.compositePlaintext(GetParam().route, 0, {}));
    } else {
        EXPECT_THROW(codec.encode(GetParam().route, 1, NetJson::object()), std::invalid_argument);
        EXPECT_THROW(codec.compositePlaintext(GetParam().route, 0, {}), std::invalid_argument);
        // A refused route must leave no entry behind, or the id would wait for an answer to a
        // request that was never built.
        EXPECT_TRUE(codec.reqMap().empty());
    }
}

std::string Repeat(std::string_view unit, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += unit;
    return s;
}

// The limit is 255 bytes. The Hangul syllable takes three bytes in UTF-8, so 85 of them make
// exactly 255 and pass, while 90 make 270 and are refused although they are far fewer than 255
// characters.
INSTANTIATE_TEST_SUITE_P(Routes, RouteLength,
                         ::testing::Values(RouteLengthCase{std::string(255, 'r'), true},
                                           RouteLengthCase{std::string(256, 'r'), false},
                                           RouteLengthCase{Repeat("가", 85), true},
                                           RouteLengthCase{Repeat("가", 90), false}));

TEST_F(MessageCodec, BinaryNotifyAndRequestLayout) {
    const std::vector<uint8_t> payload{0xDE, 0xAD};
    const auto notify = plain.compositePlaintext("0123456789", 0, payload);
    ASSERT_EQ(notify.size(), 5u + 10u + 2u);
    // A binary message has no flag byte. Its header is five bytes: the route length, then four
    // bytes for the id, here all zero for a notify.
    EXPECT_EQ(std::vector<uint8_t>(notify.begin(), notify.begin() + 5), (std::vector<uint8_t>{0x0A, 0, 0, 0, 0}));
    EXPECT_EQ(std::string(notify.begin() + 5, notify.begin() + 15), "0123456789");
    EXPECT_EQ(std::vector<uint8_t>(notify.end() - 2, notify.end()), payload);
    EXPECT_TRUE(plain.reqMap().empty());

    const auto request = plain.compositePlaintext("ab", 300, {});
    // The id 300 is the varint 0xAC 0x02, filled up with zeros to the four bytes of the id field,
    // so the route starts at offset 5 whatever the id.
    EXPECT_EQ(request, (std::vector<uint8_t>{0x02, 0xAC, 0x02, 0x00, 0x00, 'a', 'b'}));
    EXPECT_EQ(plain.reqMap().at(300), "ab");
}

TEST_F(MessageCodec, ResponseTakesItsRouteFromTheRequestAndOnlyOnce) {
    plain.encode("r.q.x", 7, NetJson::object());
    std::vector<uint8_t> response{0x04, 0x07};
    for (char c : std::string(R"({"resultCode":1})")) response.push_back(static_cast<uint8_t>(c));
    // Each decode gets its own copy, since the codec may change the bytes it reads and the second
    // attempt must see the same message as the first.
    auto first = response;
    const auto m = Decode(plain, first);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type, MessageType::MSG_RESPONSE);
    EXPECT_EQ(m->id, 7u);
    EXPECT_EQ(m->route, "r.q.x");
    EXPECT_EQ(m->data["resultCode"].GetInt64(), 1);
    auto again = response;
    // The first answer removed the entry for id 7, so the route can no longer be found.
    EXPECT_FALSE(Decode(plain, again)) << "a second answer to the same id is dropped";
}

// A response to request `id` with an empty object for a body.
std::vector<uint8_t> ResponseTo(uint32_t id) {
    std::vector<uint8_t> bytes{0x04};
    MessageProtocol::writeVarint(bytes, id);
    bytes.push_back('{');
    bytes.push_back('}');
    return bytes;
}

TEST_F(MessageCodec, RequestsWaitingForAnswersKeepTheirRoutesWhateverTheirIdsAndOrder) {
    // Ids that share low bits, ids far apart, more requests than a small table holds, answers out of order,
    // a route sent again under a waiting id, and a send that failed: each answer still finds its own route.
    struct Step {
        // Within a step the ids are sent first, then forgotten, then answered, whatever the order
        // in which the fields are listed.
        const char* what;
        std::vector<uint32_t> sent;
        std::vector<uint32_t> answered;
        std::vector<uint32_t> forgotten;
    };
    std::vector<uint32_t> many, lastHalf, firstHalfLeft;
    // Inserting at the front makes lastHalf run from 300 down to 151. The four ids left out of
    // firstHalfLeft are finished by the fifth step, so the last step answers exactly what is still
    // waiting.
    for (uint32_t id = 1; id <= 300; ++id) {
        many.push_back(id);
        if (id > 150) lastHalf.insert(lastHalf.begin(), id);
        else if (id != 8 && id != 9 && id != 70 && id != 134) firstHalfLeft.push_back(id);
    }
    // The first step leaves 192, 2^20 and 2^20 + 64 for the second. In the fifth, id 7 is sent
    // again but not answered: it stays waiting under its newer route until the last step.
    const std::vector<Step> steps = {
        {"ids with the same low bits", {64, 128, 192, 1u << 20, 64 + (1u << 20)}, {128, 64}, {}},
        {"the rest of them", {}, {1u << 20, 192, 64 + (1u << 20)}, {}},
        {"more than the table starts with", many, {}, {}},
        {"answered from the last", {}, lastHalf, {}},
        {"sent again while waiting, forgotten, answered", {7, 8, 9, 70, 134}, {9, 70}, {8, 134}},
        {"the others", {}, firstHalfLeft, {}},
    };
    // A plain map kept beside the codec as the expected state; each send, forget and answer is
    // applied to both.
    std::map<uint32_t, std::string> waiting;
    uint32_t round = 0;
    for (const Step& step : steps) {
        ++round;
        for (uint32_t id : step.sent) {
            // The step number in the route tells a repeated send from the first: id 7 is sent to
            // area.handler0.step3 and later to area.handler0.step5, and only the later one may
            // come back.
            const std::string route = "area.handler" + std::to_string(id % 7) + ".step" + std::to_string(round);
            plain.encode(route, id, NetJson::object());
            waiting[id] = route;
        }
        for (uint32_t id : step.forgotten) {
            plain.forget(id);
            waiting.erase(id);
        }
        for (uint32_t id : step.answered) {
            auto bytes = ResponseTo(id);
            const auto m = Decode(plain, bytes);
            ASSERT_TRUE(m) << step.what << ": " << id;
            EXPECT_EQ(m->route, waiting.at(id)) << step.what << ": " << id;
            waiting.erase(id);
        }
        // Comparing whole tables also catches an entry that was lost or left over for an id this
        // step did not touch.
        EXPECT_EQ(plain.reqMap(), waiting) << step.what;
    }
    for (uint32_t id : {8u, 134u}) {
        auto bytes = ResponseTo(id);
        EXPECT_FALSE(Decode(plain, bytes)) << "a forgotten request gets no answer: " << id;
    }
}

TEST_F(MessageCodec, ARouteCopiedOutOfAMessageOutlivesTheCodec) {
    // Declared outside the block so that it is still there once the codec and its messages are
    // gone; the last check reads it after that.
    std::optional<NetRoute> kept;
    {
        MessageProtocol codec(NetJson{{"push.route", 3}}, NetJson::object(), NetJson::object());
        codec.encode("data.handler.first", 1, NetJson::object());
        // Routes enough for the codec's own tables to grow: the message's view must not move with them.
        for (uint32_t id = 2; id < 200; ++id) codec.encode("data.handler.other" + std::to_string(id), id, NetJson::object());
        // Request 1 is answered only after the 198 others were added, so its route was stored
        // before any growth and is read after it.
        auto bytes = ResponseTo(1);
        const auto m = Decode(codec, bytes);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->route, "data.handler.first");
        kept = m->route;
        std::vector<uint8_t> push{0x07, 0x00, 0x03, '{', '}'};
        const auto p = Decode(codec, push);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->route, "push.route");
    }
    EXPECT_EQ(*kept, "data.handler.first");
}

TEST_F(MessageCodec, RoutesPastTheCodecsTableStillComeBackWithTheirAnswers) {
    const uint32_t count = 1100;  // more distinct routes than one connection keeps copies of
    for (uint32_t id = 1; id <= count; ++id) plain.encode("r." + std::to_string(id), id, NetJson::object());
    // No answer arrives until every request is out, so all 1100 routes are waiting at once and
    // none can take the place of one already answered.
    for (uint32_t id = 1; id <= count; ++id) {
        auto bytes = ResponseTo(id);
        const auto m = Decode(plain, bytes);
        ASSERT_TRUE(m) << id;
        ASSERT_EQ(m->route, "r." + std::to_string(id));
    }
    EXPECT_TRUE(plain.reqMap().empty());
}

TEST_F(MessageCodec, DroppedMessages) {
    // Id 2 is left waiting on purpose: the request from the server below carries the same id and
    // must not use up this entry.
    plain.encode("r", 2, NetJson::object());
    std::vector<std::vector<uint8_t>> dropped = {
        {0x04, 0x09, '{', '}'},             // response to an id never sent
        {0x04, 0x00, '{', '}'},             // response id 0
        {0x00, 0x02, 0x01, 'r', '{', '}'},  // a request from the server
        {0x02, 0x01, 'r', '{', '}'},        // a notify from the server
        {0x07, 0x12, 0x34, '{', '}'},       // compressed push with a code absent from the dictionary
        {0x06, 0x01, 'p', 'n', 'u', 'l', 'l'},  // push whose body is JSON null, not an object
        {0x06, 0x01, 'p', '[', ']'},            // push whose body is an array
        {0x06, 0x01, 'p', '{', 'x'},            // push whose body is not JSON
    };
    // Decode also expects no error, so these count as messages to ignore, unlike the malformed
    // ones, which fail the decoding.
    for (auto& bytes : dropped) EXPECT_FALSE(Decode(plain, bytes)) << "first byte " << int(bytes[0]);
    EXPECT_EQ(plain.reqMap().count(2), 1u) << "drops never consume another request's entry";
}

TEST_F(MessageCodec, ResponsesComeBackWhateverTheirBodySoTheirCallerIsAnswered) {
    for (uint32_t id : {4u, 5u, 6u, 7u}) plain.encode("r", id, NetJson::object());
    std::vector<uint8_t> notJson{0x04, 0x04, '{', 'x'};
    std::vector<uint8_t> null{0x04, 0x05, 'n', 'u', 'l', 'l'};
    std::vector<uint8_t> empty{0x04, 0x06};
    std::vector<uint8_t> list{0x04, 0x07, '[', '1', ']'};
    // The same kinds of body get a push dropped. A response is handed back all the same, with its
    // id, because a caller is waiting for that id.
    const auto a = Decode(plain, notJson), b = Decode(plain, null), c = Decode(plain, empty), d = Decode(plain, list);
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(a->id, 4u);
    EXPECT_FALSE(a->data.HasDocument()) << "no JSON text: no document";
    EXPECT_TRUE(b->data.Root().IsNull());
    EXPECT_TRUE(c->data.Root().IsNull()) << "no body: null";
    EXPECT_TRUE(d->data.Root().IsArray());
    EXPECT_TRUE(plain.reqMap().empty()) << "each answered request is forgotten";
}

TEST_F(MessageCodec, PaddedBodiesAreReadInPlace) {
    plain.encode("r", 9, NetJson::object());
    std::vector<uint8_t> buffer{0x04, 0x09};
    for (char ch : std::string(R"({"name":"무명의용사"})")) buffer.push_back(static_cast<uint8_t>(ch));
    // Taken before the padding is added: the span must end with the body, while the padding behind
    // it stays readable. The true passed to decode tells it that those bytes are there.
    const size_t size = buffer.size();
    buffer.resize(size + NetReplyReader::Padding, '"');  // whatever follows the body is not read as part of it
    const auto m = plain.decode(std::span<uint8_t>(buffer.data(), size), true);
    ASSERT_TRUE(m.Ok() && *m);
    EXPECT_EQ((*m)->data["name"].GetString(), "무명의용사");
}

TEST_F(MessageCodec, MalformedMessagesAreProtocolErrors) {
    std::vector<std::vector<uint8_t>> malformed = {
        {},                  // nothing at all
        {0x04, 0x80},        // response id cut short
        {0x06},              // push without route length
        {0x06, 0x05, 'a'},   // route longer than the message
        {0x07, 0x01},        // compressed route code cut short
    };
    // The codec is called directly because the Decode helper would fail the test on the very error
    // expected here.
    for (auto& bytes : malformed) EXPECT_FALSE(plain.decode(bytes).Ok()) << bytes.size() << " bytes";
}

TEST_F(MessageCodec, PushesByRouteTextAndByDictionaryCode) {
    MessageProtocol codec(NetJson{{"jsonPush", 9}}, NetJson::object(), NetJson::object());
    std::vector<uint8_t> compressed{0x07, 0x00, 0x09, '{', '}'};
    auto m = Decode(codec, compressed);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->route, "jsonPush");
    // A push carries no id on the wire, so the message reports 0.
    EXPECT_EQ(m->id, 0u);
    std::vector<uint8_t> text{0x06, 0x07, 'c', 'o', 'm', 'm', 'a', 'n', 'd', '{', '"', 'a', '"', ':', '1', '}'};
    m = Decode(codec, text);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->route, "command");
    EXPECT_EQ(m->data["a"].GetInt64(), 1);
}

TEST_F(MessageCodec, WholeMessageIsEncipheredAndDecipheredInPlace) {
    Crypt::setKeys(1103515245, 12345, 0x2468ACE0);
    MessageProtocol codec(NetJson::object(), NetJson::object(), NetJson::object());
    const auto wire = codec.encode("x.y", 3, NetJson{{"k", "값"}});
    // Deciphering the whole wire message in one go gives back the flag and the id too: no byte is
    // sent in the clear.
    auto clear = Crypt::decrypt(wire);
    EXPECT_EQ(clear[0], 0x00);
    EXPECT_EQ(clear[1], 0x03);
    // The server answers with an enciphered response.
    std::vector<uint8_t> response{0x04, 0x03};
    for (char c : std::string(R"({"k":"값"})")) response.push_back(static_cast<uint8_t>(c));
    // The response is enciphered as a message of its own, starting again from the initial key. Its
    // id 3 matches the request encoded above, without which it would be dropped.
    auto enciphered = Crypt::encrypt(response);
    const auto m = Decode(codec, enciphered);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->data["k"].GetString(), "값");
}

TEST_F(MessageCodec, PackageEncodingIsTheFramedMessageBuiltInOneBuffer) {
    Crypt::setKeys(1103515245, 12345, 0x2468ACE0);
    MessageProtocol framed(NetJson{{"a.b.coded", 0x0203}}, NetJson::object(), NetJson::object());
    // A second codec with the same dictionary, because encoding records the id; with only one, the
    // tables left by the two ways could not be compared.
    MessageProtocol reference(NetJson{{"a.b.coded", 0x0203}}, NetJson::object(), NetJson::object());
    // The long text, the escaped quote and line break, the Hangul and the mixed list make the
    // body's final length differ from the plain length of its parts, which a length field written
    // ahead of the body must still get right.
    const NetJson body = {{"version", 100}, {"text", std::string(300, 'x') + "\"값\n"}, {"list", {1, -2, 3.5}}};
    for (const auto& [route, id] : std::vector<std::pair<std::string, uint32_t>>{
             {"connector.entryHandler.enter", 1}, {"a.b.coded", 300}, {"x.y.notify", 0}}) {
        EXPECT_EQ(framed.encodePackage(route, id, body),
                  PackageProtocol::encode(PackageType::PKG_DATA, reference.encode(route, id, body)))
            << route;
    }
    EXPECT_EQ(framed.reqMap(), reference.reqMap());
}

TEST_F(MessageCodec, PackageTooLongForItsLengthFieldIsRefusedAndNotRemembered) {
    // The text alone is as long as the largest package body allowed, so the key, the quotes and
    // the message header push it over the limit.
    const NetJson body = {{"s", std::string(PackageProtocol::MaxBodyLength, 'a')}};
    EXPECT_THROW(plain.encodePackage("r", 5, body), NetProtocolError);
    EXPECT_TRUE(plain.reqMap().empty());
    EXPECT_THROW(plain.encodePackage(std::string(256, 'r'), 5, NetJson::object()), std::invalid_argument);
}

TEST_F(MessageCodec, DescribedRoutesUseTheBinaryBodyCodec) {
    const NetJson desc = NetJson::parse(R"({"__tags":{"1":"n"},"n":{"option":"required","type":"int32"}})");
    // The second argument describes the bodies the codec reads and the third those it writes, each
    // by route; a route found in neither keeps JSON.
    MessageProtocol codec(NetJson::object(), NetJson{{"push.route", desc}}, NetJson{{"req.route", desc}});
    const auto wire = codec.encode("req.route", 1, NetJson{{"n", 5}});
    // A required int32 is written as four bytes, low byte first, with no tag before it. In the
    // push below, 0x2A 0 0 0 after the ten-byte route is likewise the whole body and reads as 42.
    EXPECT_EQ(std::vector<uint8_t>(wire.end() - 4, wire.end()), (std::vector<uint8_t>{5, 0, 0, 0}));
    std::vector<uint8_t> push{0x06, 10, 'p', 'u', 's', 'h', '.', 'r', 'o', 'u', 't', 'e', 0x2A, 0, 0, 0};
    const auto m = Decode(codec, push);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->data["n"].GetInt64(), 42);
}

TEST_F(MessageCodec, RepliesAndCodedPushesOfDescribedRoutesAreReadAsBinaryToo) {
    const NetJson desc = NetJson::parse(R"({"__tags":{"1":"n"},"n":{"option":"required","type":"int32"}})");
    // The description for req.route stands only among the bodies to be read. The reply names no
    // route, so the codec must first find it by id 3 and then choose the binary reader by that
    // route.
    MessageProtocol codec(NetJson{{"coded.push", 7}}, NetJson{{"req.route", desc}, {"coded.push", desc}}, NetJson::object());
    codec.encode("req.route", 3, NetJson::object());  // a JSON request whose reply the server's protos describe
    codec.encode("plain.route", 4, NetJson::object());
    // The plain reply is the counterpart: a route without a description must still be read as JSON
    // by the same codec.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string route;
        int64_t n;
    } cases[] = {
        {"described reply", {0x04, 3, 0x2A, 0, 0, 0}, "req.route", 42},
        {"plain reply", {0x04, 4, '{', '"', 'n', '"', ':', '1', '}'}, "plain.route", 1},
        {"push by its code", {0x07, 0, 7, 0x2B, 0, 0, 0}, "coded.push", 43},
    };
    for (const auto& c : cases) {
        // The cases are const and Decode needs bytes it may change, so each case is decoded from a
        // copy.
        std::vector<uint8_t> bytes = c.bytes;
        const auto m = Decode(codec, bytes);
        ASSERT_TRUE(m) << c.name;
        EXPECT_EQ(m->route, c.route) << c.name;
        EXPECT_EQ(m->data["n"].GetInt64(), c.n) << c.name;
    }
}

} // namespace
