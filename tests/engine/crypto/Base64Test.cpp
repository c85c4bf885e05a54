// Base64 and AES-256-CBC with zero padding: standard vectors and refusal of malformed text or keys.
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/AesCbcZeroPadding.h"
#include "engine/crypto/Base64.h"

namespace {

// Checks Base64 in both directions against fixed vectors, then its refusals, then AES-CBC on one
// short text and on wrong sizes. The tests pass text to the byte interfaces through this helper,
// which only lends the string's storage, so the string must outlive the call that uses the span.
std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

struct Base64Case {
    const char* plain;
    const char* encoded;
};

class Base64Vectors : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Vectors, EncodeAndDecode) {
    EXPECT_EQ(engine::Base64::Encode(Bytes(GetParam().plain)), GetParam().encoded);
    const auto decoded = engine::Base64::Decode(GetParam().encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), GetParam().plain);
}

// RFC 4648 section 10.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="}, Base64Case{"fo", "Zm8="},
                                           Base64Case{"foo", "Zm9v"}, Base64Case{"foob", "Zm9vYg=="},
                                           Base64Case{"fooba", "Zm9vYmE="}, Base64Case{"foobar", "Zm9vYmFy"}));

// In turn: length not a multiple of four, too much padding, data after padding, a stray character,
// padding in front, and padding before a data character.
TEST(Base64Malformed, IsRefused) {
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!", "=Zg=", "Zm=v"}) EXPECT_FALSE(engine::Base64::Decode(bad)) << bad;
}

TEST(AesZeroPadding, RoundTripsWholeBlocksAndRefusesBadSizes) {
    // The key has 32 bytes, as AES-256 needs, and the iv has the 16 of one block.
    const std::string key = "testkey0testkey1testkey2testkey3", iv = "abcdefghijklmnop";
    const auto cipher = engine::AesCbcZeroPadding::Encrypt(Bytes(key), Bytes(iv), Bytes("hello"));
    ASSERT_EQ(cipher.size(), 16u);
    const auto plain = engine::AesCbcZeroPadding::Decrypt(Bytes(key), Bytes(iv), cipher);
    // Five bytes are filled up to one block with 11 zeros, and Decrypt hands them back: zero
    // padding cannot be told from data that ends in zeros, so a caller must know the real length.
    EXPECT_EQ(std::string(plain.begin(), plain.end()), std::string("hello") + std::string(11, '\0'));
    EXPECT_THROW(engine::AesCbcZeroPadding::Encrypt(Bytes("short"), Bytes(iv), Bytes("x")), engine::CryptoError);
    // 15 bytes are one short of a block, so they cannot be CBC output.
    EXPECT_THROW(engine::AesCbcZeroPadding::Decrypt(Bytes(key), Bytes(iv), std::vector<uint8_t>(15)), engine::CryptoError);
}

} // namespace
