// The client's ciphers: stream-cipher round trips and rules, and the login token against a known AES answer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/crypto/Base64.h"
#include "net/NetKeySettings.h"
#include "net/client/Crypt.h"

namespace {

// Holds the client's stream cipher to a plain reference loop, and its login tokens to fixed
// answers. The parameterised fixture loads one key set per run, and ByteByByte computes what the
// bulk routines and the kept Decipherer must produce. Crypt's keys are shared by the whole
// process, so tests that key the stream cipher end by setting pass-through again; a forgotten
// reset would leak into whichever test runs next. The last tests go through NetKeySettings, from a
// JSON file to the keys in use.
struct KeyCase {
    int32_t c1, c2, key;
};

class StreamCipher : public ::testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override { Crypt::setKeys(GetParam().c1, GetParam().c2, GetParam().key); }
    void TearDown() override { Crypt::SetPassThrough(); }
};

// The fixed seed makes a failure repeatable. Length 0 must give an empty result, and 4099 is 128
// blocks of 32 bytes plus 3, so a long run also ends in a partial block.
TEST_P(StreamCipher, DecryptUndoesEncryptForAnyBytes) {
    std::mt19937 rng(7);
    for (size_t length : {0u, 1u, 2u, 17u, 1024u, 4099u}) {
        std::vector<uint8_t> plain(length);
        for (auto& b : plain) b = static_cast<uint8_t>(rng());
        const auto cipher = Crypt::encrypt(plain);
        ASSERT_EQ(cipher.size(), plain.size());
        EXPECT_EQ(Crypt::decrypt(cipher), plain) << "length " << length;
        EXPECT_EQ(Crypt::encrypt(plain), cipher) << "no per-message nonce: the same bytes encipher the same";
    }
}

// The cipher as the key file defines it, one byte after the other.
std::vector<uint8_t> ByteByByte(std::vector<uint8_t> bytes, const KeyCase& keys, bool encipher) {
    // Unsigned on purpose: the running key is meant to wrap modulo 2^32, and overflow of the
    // signed key fields would be undefined behaviour.
    auto k = static_cast<uint32_t>(keys.key);
    for (uint8_t& b : bytes) {
        // Kept before b is overwritten, because deciphering advances the key with the byte as it
        // arrived.
        const uint8_t in = b;
        b = static_cast<uint8_t>(in ^ ((k >> 8) & 0xFF));
        // Both directions feed the cipher text byte back: the output when enciphering, the input
        // when deciphering. That keeps the two key sequences equal. With c1=2, c2=0 and key
        // 0x12345678, a zero byte becomes 0x56, the key becomes 2*(0x12345678+0x56) = 0x2468AD9C,
        // and the next mask is 0xAD.
        k = static_cast<uint32_t>(keys.c1) * (k + (encipher ? b : in)) + static_cast<uint32_t>(keys.c2);
    }
    return bytes;
}

TEST_P(StreamCipher, BothDirectionsMatchTheByteByByteDefinitionAtEveryLength) {
    std::mt19937 rng(11);
    std::vector<size_t> lengths;
    // Every remainder of the 16-byte blocks, and of the 64-byte blocks past the 16 bytes where wide registers
    // take over.
    for (size_t n = 0; n <= 130; ++n) lengths.push_back(n);
    lengths.insert(lengths.end(), {255, 256, 257, 4099});
    for (size_t length : lengths) {
        std::vector<uint8_t> bytes(length);
        for (auto& b : bytes) b = static_cast<uint8_t>(rng());
        EXPECT_EQ(Crypt::encrypt(bytes), ByteByByte(bytes, GetParam(), true)) << "length " << length;
        // The random bytes go straight into decrypt, since any bytes are valid cipher text.
        // Checking each direction against the reference catches a mistake made alike in both,
        // which a round trip would let through.
        EXPECT_EQ(Crypt::decrypt(bytes), ByteByByte(bytes, GetParam(), false)) << "length " << length;
    }
}

// Each way of deciphering the machine can take, whatever the dispatch would pick for a length: every tail of
// the 16- and 64-byte blocks, starts off any alignment, and not a byte written outside the span (the tails are
// written under a mask or by a block that ends at the last byte).
TEST_P(StreamCipher, EveryDecipherPassMatchesTheByteByByteDefinitionAndStaysInItsSpan) {
    std::mt19937 rng(13);
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 200; ++n) lengths.push_back(n);
    lengths.insert(lengths.end(), {255, 256, 257, 1000, 4099});
    constexpr size_t Guard = 64;
    constexpr uint8_t GuardByte = 0xA5;
    for (const auto pass : {Crypt::DecipherPass::Bytes, Crypt::DecipherPass::Narrow, Crypt::DecipherPass::Wide}) {
        bool taken = true;
        for (size_t start = 0; start < 8 && taken; ++start) {
            for (size_t length : lengths) {
                std::vector<uint8_t> cipher(length);
                for (auto& b : cipher) b = static_cast<uint8_t>(rng());
                std::vector<uint8_t> buffer(Guard + start + length + Guard, GuardByte);
                std::copy(cipher.begin(), cipher.end(), buffer.begin() + static_cast<std::ptrdiff_t>(Guard + start));
                const std::span<uint8_t> span(buffer.data() + Guard + start, length);
                taken = Crypt::decryptBy(pass, span);
                if (!taken) break;
                const auto where = [&] {
                    return "pass " + std::to_string(static_cast<int>(pass)) + ", start " + std::to_string(start) +
                           ", length " + std::to_string(length);
                };
                ASSERT_EQ(std::vector<uint8_t>(span.begin(), span.end()), ByteByByte(cipher, GetParam(), false)) << where();
                for (size_t i = 0; i < Guard + start; ++i) ASSERT_EQ(buffer[i], GuardByte) << where() << ", before";
                for (size_t i = Guard + start + length; i < buffer.size(); ++i)
                    ASSERT_EQ(buffer[i], GuardByte) << where() << ", after";
            }
        }
        // The byte-wise and 16-byte passes run on any machine; the wide one needs an odd multiplier.
        if (pass != Crypt::DecipherPass::Wide) {
            EXPECT_TRUE(taken);
        } else if (GetParam().c1 % 2 == 0) {
            EXPECT_FALSE(taken) << "an even multiplier has no inverse for the wide pass";
        }
    }
    Crypt::SetPassThrough();
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(Crypt::decryptBy(Crypt::DecipherPass::Bytes, bytes)) << "nothing to decipher with the cipher off";
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
}

// A message enciphered in pieces (as the request writer hands them over) carries the running key from one piece
// to the next: the pieces come out as the whole message would, wherever it is cut.
TEST_P(StreamCipher, PiecesOfAMessageEncipherAsTheWholeMessage) {
    std::mt19937 rng(17);
    for (size_t length : {1u, 2u, 9u, 40u, 167u}) {
        std::vector<uint8_t> plain(length);
        for (auto& b : plain) b = static_cast<uint8_t>(rng());
        const auto whole = ByteByByte(plain, GetParam(), true);
        for (size_t cut = 0; cut <= length; ++cut) {
            for (size_t second = cut; second <= length; second += 1 + length / 7) {
                std::vector<uint8_t> bytes = plain;
                Crypt::Encipherer pieces;
                const std::span<uint8_t> all(bytes);
                pieces.encrypt(all.subspan(0, cut));
                pieces.encrypt(all.subspan(cut, second - cut));
                pieces.encrypt(all.subspan(second));
                ASSERT_EQ(bytes, whole) << "length " << length << ", cut at " << cut << " and " << second;
            }
        }
    }
}

TEST_P(StreamCipher, FirstByteDependsOnlyOnFirstInputAndInitialKey) {
    const auto a = Crypt::encrypt(std::vector<uint8_t>{0x41, 0x00, 0x00});
    const auto b = Crypt::encrypt(std::vector<uint8_t>{0x41, 0xFF, 0x13});
    EXPECT_EQ(a[0], b[0]);
    // The first mask is bits 8 to 15 of the initial key. For 0x5A5A1234 that is 0x12, so 0x41
    // becomes 0x53.
    EXPECT_EQ(a[0], static_cast<uint8_t>(0x41 ^ ((static_cast<uint32_t>(GetParam().key) >> 8) & 0xFF)));
}

// Enciphering two halves apart differs from enciphering them joined, because m2 then starts from
// the initial key and not from the one m1 left behind. So a message has to be passed in one call.
TEST_P(StreamCipher, EveryCallRestartsFromTheInitialKey) {
    const std::vector<uint8_t> m1{1, 2, 3, 4}, m2{5, 6, 7, 8};
    std::vector<uint8_t> joined = m1;
    joined.insert(joined.end(), m2.begin(), m2.end());
    auto e1 = Crypt::encrypt(m1), e2 = Crypt::encrypt(m2);
    e1.insert(e1.end(), e2.begin(), e2.end());
    EXPECT_NE(e1, Crypt::encrypt(joined));
}

// The sets include degenerate multipliers. With 0/0/0xFF00 the key is 0 after one byte, so later
// bytes stay clear. With 65536 and addend 3 the low 16 bits are 3 from the second byte on, so the
// mask is 0 there too. The form -2147483647 - 1 gives the lowest int32 without a literal that does
// not fit an int.
INSTANTIATE_TEST_SUITE_P(Keys, StreamCipher,
                         ::testing::Values(KeyCase{1103515245, 12345, 0x5A5A1234}, KeyCase{-7, -1, -1},
                                           KeyCase{0, 0, 0x0000FF00}, KeyCase{2147483647, -2147483647 - 1, 77},
                                           KeyCase{-393394651, 497032710, 1259804179}, KeyCase{65536, 3, 0x7FFF},
                                           KeyCase{65537, 9, 0x4242}, KeyCase{2, 0, 0x12345678}));

// One decipherer kept across key changes (as a connection's is across a reconnection with new keys) reads
// each message with the keys in use, never with what it made for the previous ones: another addend alone,
// another initial key alone, an even multiplier between odd ones.
TEST(StreamDecipherer, FollowsTheKeysInUseFromMessageToMessage) {
    Crypt::Decipherer decipherer;
    std::mt19937 rng(5);
    const KeyCase keys[] = {{1103515245, 12345, 0x5A5A1234}, {-393394651, 497032710, 1259804179},
                            {1103515245, 777, 0x11},         {1103515245, 777, 0x7777},
                            {65537, 9, 0x4242},              {2, 0, 0x12345678},
                            {-7, -1, -1}};
    for (const KeyCase& k : keys) {
        Crypt::setKeys(k.c1, k.c2, k.key);
        for (size_t length : {0u, 1u, 15u, 16u, 39u, 40u, 41u, 63u, 64u, 65u, 100u, 128u, 257u}) {
            std::vector<uint8_t> bytes(length);
            for (auto& b : bytes) b = static_cast<uint8_t>(rng());
            std::vector<uint8_t> read = bytes;
            decipherer.decrypt(read);
            EXPECT_EQ(read, ByteByByte(bytes, k, false)) << "keys " << k.c1 << "/" << k.c2 << ", length " << length;
        }
    }
    Crypt::SetPassThrough();
    std::vector<uint8_t> plain{1, 2, 3};
    decipherer.decrypt(plain);
    EXPECT_EQ(plain, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(StreamCipherOff, OnlyAnExplicitPassThroughLeavesBytesAsTheyAre) {
    Crypt::SetPassThrough();
    EXPECT_FALSE(Crypt::enabled());
    // Three states are told apart: keyed (enabled), chosen pass-through (configured but not
    // enabled), and cleared (neither).
    EXPECT_TRUE(Crypt::configured());
    std::vector<uint8_t> bytes{9, 8, 7};
    Crypt::encrypt(std::span<uint8_t>(bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{9, 8, 7}));
    EXPECT_EQ(Crypt::decrypt(std::vector<uint8_t>{}), std::vector<uint8_t>{});
    // Keys switch it on whatever their values: a multiplier of 1 is a key like any other, not a hidden "off".
    Crypt::setKeys(1, 999, 0x12345678);
    EXPECT_TRUE(Crypt::enabled());
    // The first mask is 0x56, so 9 must come out as 0x5F.
    EXPECT_NE(Crypt::encrypt(std::vector<uint8_t>{9, 8, 7}), (std::vector<uint8_t>{9, 8, 7}));
    Crypt::ClearKeys();
    EXPECT_FALSE(Crypt::enabled());
    EXPECT_FALSE(Crypt::configured()) << "forgotten keys are not a chosen pass-through";
    Crypt::SetPassThrough();
}

TEST(StreamCipherKnownAnswer, RunningKeyAdvancesByCipherText) {
    // c1=3, c2=5, key=0x0100: k0=0x100 -> byte0 = 0x00 ^ 0x01 = 0x01; k1 = 3*(0x100+0x01)+5 = 0x308 -> byte1 = 0x00 ^ 0x03.
    Crypt::setKeys(3, 5, 0x0100);
    EXPECT_EQ(Crypt::encrypt(std::vector<uint8_t>{0x00, 0x00}), (std::vector<uint8_t>{0x01, 0x03}));
    Crypt::SetPassThrough();
}

struct AesCase {
    const char* text;
    const char* base64;  // made with: openssl enc -aes-256-cbc -nopad -K <hex key> -iv <hex iv> (input zero-padded)
    size_t cipherBytes;
};

class LoginToken : public ::testing::TestWithParam<AesCase> {
protected:
    void SetUp() override { Crypt::setAESKeys("testkey0testkey1testkey2testkey3", "abcdefghijklmnop"); }
};

TEST_P(LoginToken, MatchesOpenSslAndPadsWithZerosOnlyToTheBlock) {
    const std::string token = Crypt::EncryptAES(GetParam().text);
    // A case without a base64 text is checked for its decoded size alone.
    if (GetParam().base64[0]) {
        EXPECT_EQ(token, GetParam().base64);
    }
    const auto bytes = engine::Base64::Decode(token);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), GetParam().cipherBytes);
}

// Sizes count UTF-8 bytes: the Hangul text has 20 and fills two blocks. A text of exactly 16 bytes
// stays at 16, with no extra padding block, while 17 bytes grow to 32.
INSTANTIATE_TEST_SUITE_P(Texts, LoginToken,
                         ::testing::Values(AesCase{"5|비밀번호|42|42", "mmGXkk6/uo4ncEpToacu510unIbQcr6kXCYD8oNRfOU=", 32},
                                           AesCase{"0123456789abcdef", "7JmUAyq1BVBKcuHCtSRCWg==", 16},
                                           AesCase{"0123456789abcdef0123456789abcdef", "", 32},
                                           AesCase{"0123456789abcdef0", "", 32}, AesCase{"", "", 0}));

TEST(LoginTokenKeys, WrongSizedKeysAreRefused) {
    EXPECT_THROW(Crypt::setAESKeys("short", "abcdefghijklmnop"), std::invalid_argument);
    EXPECT_THROW(Crypt::setAESKeys("testkey0testkey1testkey2testkey3", "short"), std::invalid_argument);
}

TEST(KeyFile, DevelopmentKeysLoadAndSwitchTheCipherOn) {
    const auto keys = NetKeySettings::Load(std::filesystem::path(CLIENT_SOURCE_DIR) / "content/keys/development.json");
    ASSERT_TRUE(keys.Ok()) << keys.Error();
    EXPECT_NE(keys->multiplier, 1);
    EXPECT_EQ(keys->aesKey.size(), 32u);
    EXPECT_EQ(keys->aesIv.size(), 16u);
    keys->Apply();
    EXPECT_TRUE(Crypt::enabled());
    Crypt::SetPassThrough();
}

TEST(KeyFile, ErrorsNameTheSettingButNeverAValue) {
    const auto dir = std::filesystem::temp_directory_path() / ("net-keys-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "keys.json";
    // The temporary stream closes at the end of this statement, which puts the text on disk before
    // Load reads it. The aesKey has 11 bytes where 32 are needed.
    std::ofstream(file) << R"({"streamCipher":{"multiplier":3,"addend":4,"initialKey":5},"loginToken":{"aesKey":"secretvalue","aesIv":"abcdefghijklmnop"}})";
    const auto shortKey = NetKeySettings::Load(file);
    ASSERT_FALSE(shortKey.Ok()) << "a short key must be refused";
    EXPECT_NE(shortKey.Error().find("aesKey"), std::string::npos);
    EXPECT_EQ(shortKey.Error().find("secretvalue"), std::string::npos);
    EXPECT_FALSE(NetKeySettings::Load(dir / "missing.json").Ok());
    std::filesystem::remove_all(dir);
}

} // namespace
