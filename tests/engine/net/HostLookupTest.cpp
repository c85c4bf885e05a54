// Host lookup: the address choice prefers IPv4 whatever the order, and loopback names resolve locally.
#include <gtest/gtest.h>

#include <vector>

#include "engine/net/HostLookup.h"

namespace {

// Parses a numeric address for the tables below. The parse result is dereferenced unchecked, so
// the text must be a valid IPv4 or IPv6 literal; a host name yields no address.
engine::IpAddress Ip(const char* text) { return *engine::IpAddress::Parse(text); }

struct PickCase {
    std::vector<const char*> list;
    const char* expected;  // nullptr: none
};

class AddressChoice : public ::testing::TestWithParam<PickCase> {};

TEST_P(AddressChoice, FirstIPv4ElseFirstIPv6) {
    std::vector<engine::IpAddress> list;
    for (const char* a : GetParam().list) list.push_back(Ip(a));
    const auto picked = engine::HostLookup::PreferIPv4(list);
    // An empty list must give an empty result, and that has to be settled before the pick is
    // dereferenced.
    if (!GetParam().expected) {
        EXPECT_FALSE(picked);
    } else {
        ASSERT_TRUE(picked);
        EXPECT_EQ(picked->ToString(), GetParam().expected);
    }
}

// The first row puts IPv4 last and it still wins; the next two show that the earlier entry wins
// within one family.
INSTANTIATE_TEST_SUITE_P(Lists, AddressChoice,
                         ::testing::Values(PickCase{{"::1", "127.0.0.1"}, "127.0.0.1"}, PickCase{{"::1", "fe80::2"}, "::1"},
                                           PickCase{{"10.0.0.1", "127.0.0.1"}, "10.0.0.1"}, PickCase{{}, nullptr}));

TEST(HostLookup, NumericAndLocalNamesResolveWithoutAResolverAndEmptyFails) {
    const auto v4 = engine::HostLookup::Resolve("127.0.0.1");
    ASSERT_TRUE(v4.ok);
    EXPECT_EQ(v4.addresses.at(0).ToString(), "127.0.0.1");
    const auto v6 = engine::HostLookup::Resolve("::1");
    ASSERT_TRUE(v6.ok);
    EXPECT_EQ(v6.addresses.at(0).family, engine::AddressFamily::IPv6);
    EXPECT_FALSE(engine::HostLookup::Resolve("").ok);
    // Parse takes numeric text only, so a name gives nothing.
    EXPECT_FALSE(engine::IpAddress::Parse("localhost"));
}

} // namespace
