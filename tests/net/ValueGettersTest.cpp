// The value getters of replies: each kind of value under each getter, what converts and what ends the reply.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "net/NetManager.h"
#include "records/json/NetReply.h"

namespace {

enum class Getter { INT32, INT64, UINT32, UINT64, BOOL, STRING };

struct GetterCase {
    Getter getter;
    const char* value;     // the JSON text under "v"; nullptr: no "v" at all
    const char* expected;  // the value read, as text; nullptr: the getter throws
};

std::string Read(Getter getter, NetValue source) {
    switch (getter) {
        case Getter::INT32: return std::to_string(NetManager::GetInt32Value(source, "v"));
        case Getter::INT64: return std::to_string(NetManager::GetInt64Value(source, "v"));
        case Getter::UINT32: return std::to_string(NetManager::GetUInt32Value(source, "v"));
        case Getter::UINT64: return std::to_string(NetManager::GetUInt64Value(source, "v"));
        case Getter::BOOL: return NetManager::GetBoolValue(source, "v") ? "true" : "false";
        case Getter::STRING: return NetManager::GetStringValue(source, "v");
    }
    return {};
}

class ValueGetters : public ::testing::TestWithParam<GetterCase> {};

TEST_P(ValueGetters, ConvertByTheValuesTextFormOrThrow) {
    const GetterCase& c = GetParam();
    const std::string text = c.value ? std::string(R"({"v":)") + c.value + "}" : R"({"w":1})";
    const auto reply = NetReply::Parse(text);
    ASSERT_TRUE(reply.Ok()) << text;
    if (c.expected) EXPECT_EQ(Read(c.getter, reply->Root()), c.expected) << text;
    else EXPECT_THROW(Read(c.getter, reply->Root()), std::invalid_argument) << text;
}

constexpr const char* Throws = nullptr;
constexpr const char* Absent = nullptr;

INSTANTIATE_TEST_SUITE_P(
    Values, ValueGetters,
    ::testing::Values(
        // 32-bit integers: numbers and decimal texts in range; fractions, even 2.0, and other kinds end the reply.
        GetterCase{Getter::INT32, Absent, "0"}, GetterCase{Getter::INT32, "5", "5"},
        GetterCase{Getter::INT32, R"("7")", "7"}, GetterCase{Getter::INT32, R"("-7")", "-7"},
        GetterCase{Getter::INT32, "-0", "0"}, GetterCase{Getter::INT32, "2147483647", "2147483647"},
        GetterCase{Getter::INT32, "2147483648", Throws}, GetterCase{Getter::INT32, "-2147483649", Throws},
        GetterCase{Getter::INT32, "1.5", Throws}, GetterCase{Getter::INT32, "2.0", Throws},
        GetterCase{Getter::INT32, "1e2", Throws}, GetterCase{Getter::INT32, "true", Throws},
        GetterCase{Getter::INT32, "null", Throws}, GetterCase{Getter::INT32, "{}", Throws},
        GetterCase{Getter::INT32, R"("4x")", Throws}, GetterCase{Getter::INT32, R"(" 4")", Throws},
        GetterCase{Getter::INT32, R"("")", Throws},
        // 64-bit integers around 2^63.
        GetterCase{Getter::INT64, "9223372036854775807", "9223372036854775807"},
        GetterCase{Getter::INT64, "-9223372036854775808", "-9223372036854775808"},
        GetterCase{Getter::INT64, "9223372036854775808", Throws},
        GetterCase{Getter::INT64, R"("9223372036854775807")", "9223372036854775807"},
        GetterCase{Getter::INT64, "-9223372036854775809", Throws},
        // Unsigned: negatives end the reply, -0 is 0, values above 2^63 read in full.
        GetterCase{Getter::UINT32, "-1", Throws}, GetterCase{Getter::UINT32, "-0", "0"},
        GetterCase{Getter::UINT32, "4294967295", "4294967295"}, GetterCase{Getter::UINT32, "4294967296", Throws},
        GetterCase{Getter::UINT32, R"("-1")", Throws},
        GetterCase{Getter::UINT64, "9223372036854775808", "9223372036854775808"},
        GetterCase{Getter::UINT64, "18446744073709551615", "18446744073709551615"},
        GetterCase{Getter::UINT64, R"("18446744073709551615")", "18446744073709551615"},
        GetterCase{Getter::UINT64, "18446744073709551616", Throws}, GetterCase{Getter::UINT64, "-5", Throws},
        // Booleans, by value or by text in any case.
        GetterCase{Getter::BOOL, Absent, "false"}, GetterCase{Getter::BOOL, "true", "true"},
        GetterCase{Getter::BOOL, R"("TRUE")", "true"}, GetterCase{Getter::BOOL, R"("False")", "false"},
        GetterCase{Getter::BOOL, "1", Throws}, GetterCase{Getter::BOOL, "null", Throws},
        // Texts: a string's content, other values by their text.
        GetterCase{Getter::STRING, Absent, ""}, GetterCase{Getter::STRING, "null", ""},
        GetterCase{Getter::STRING, R"("무명\"의\n용사")", "무명\"의\n용사"}, GetterCase{Getter::STRING, "5", "5"},
        GetterCase{Getter::STRING, "-0", "0"}, GetterCase{Getter::STRING, "1.5", "1.5"},
        GetterCase{Getter::STRING, "2.0", "2.0"}, GetterCase{Getter::STRING, "true", "True"},
        GetterCase{Getter::STRING, "18446744073709551616", "1.8446744073709552e+19"},
        GetterCase{Getter::STRING, R"( { "a" : [ 1 , "x" ] } )", R"({"a":[1,"x"]})"}));

TEST(ValueGetters, ReadTheLastOfARepeatedKeyAndNothingOfANonObject) {
    const auto reply = NetReply::Parse(R"({"resultCode":"52","resultCode":"1","list":[1]})");
    ASSERT_TRUE(reply.Ok());
    EXPECT_EQ(NetManager::GetInt32Value(reply->Root(), "resultCode"), 1) << "the text \"1\" counts as success";
    EXPECT_EQ(NetManager::GetInt32Value(reply->Root()["list"], "resultCode"), 0);
    EXPECT_EQ(NetManager::GetStringValue(NetValue(), "name"), "");
}

} // namespace
