// The value getters of replies: each kind of value under each getter, what converts and what ends the reply.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>

#include "net/NetManager.h"
#include "records/json/NetReply.h"

namespace {

enum class Getter { INT32, INT64, UINT32, UINT64, BOOL, STRING };

struct GetterCase {
    Getter getter;
    const char* value;     // the JSON text under "v"; nullptr: no "v" at all
    const char* expected;  // the value read, as text; nullptr: the getter answers an error
};

template <class T>
std::optional<std::string> Text(const engine::Result<T>& read) {
    if (!read) return std::nullopt;
    if constexpr (std::is_same_v<T, bool>) return *read ? "true" : "false";
    else if constexpr (std::is_same_v<T, std::string>) return *read;
    else return std::to_string(*read);
}

/// The value read, as text; none when the getter answered an error (which must then say what went wrong).
std::optional<std::string> Read(Getter getter, NetValue source, std::string& error) {
    const auto answer = [&error](const auto& read) {
        error = read.Error();
        return Text(read);
    };
    switch (getter) {
        case Getter::INT32: return answer(NetManager::GetInt32Value(source, "v"));
        case Getter::INT64: return answer(NetManager::GetInt64Value(source, "v"));
        case Getter::UINT32: return answer(NetManager::GetUInt32Value(source, "v"));
        case Getter::UINT64: return answer(NetManager::GetUInt64Value(source, "v"));
        case Getter::BOOL: return answer(NetManager::GetBoolValue(source, "v"));
        case Getter::STRING: return answer(NetManager::GetStringValue(source, "v"));
    }
    return std::nullopt;
}

class ValueGetters : public ::testing::TestWithParam<GetterCase> {};

TEST_P(ValueGetters, ConvertByTheValuesTextFormOrAnswerAnError) {
    const GetterCase& c = GetParam();
    const std::string text = c.value ? std::string(R"({"v":)") + c.value + "}" : R"({"w":1})";
    const auto reply = NetReply::Parse(text);
    ASSERT_TRUE(reply.Ok()) << text;
    std::string error;
    const std::optional<std::string> read = Read(c.getter, reply->Root(), error);
    if (c.expected) {
        EXPECT_EQ(read, std::optional<std::string>(c.expected)) << text << ": " << error;
    } else {
        EXPECT_EQ(read, std::nullopt) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

constexpr const char* Fails = nullptr;
constexpr const char* Absent = nullptr;

INSTANTIATE_TEST_SUITE_P(
    Values, ValueGetters,
    ::testing::Values(
        // 32-bit integers: numbers and decimal texts in range; fractions, even 2.0, and other kinds end the reply.
        GetterCase{Getter::INT32, Absent, "0"}, GetterCase{Getter::INT32, "5", "5"},
        GetterCase{Getter::INT32, R"("7")", "7"}, GetterCase{Getter::INT32, R"("-7")", "-7"},
        GetterCase{Getter::INT32, "-0", "0"}, GetterCase{Getter::INT32, "2147483647", "2147483647"},
        GetterCase{Getter::INT32, "2147483648", Fails}, GetterCase{Getter::INT32, "-2147483649", Fails},
        GetterCase{Getter::INT32, "1.5", Fails}, GetterCase{Getter::INT32, "2.0", Fails},
        GetterCase{Getter::INT32, "1e2", Fails}, GetterCase{Getter::INT32, "true", Fails},
        GetterCase{Getter::INT32, "null", Fails}, GetterCase{Getter::INT32, "{}", Fails},
        GetterCase{Getter::INT32, R"("4x")", Fails}, GetterCase{Getter::INT32, R"(" 4")", Fails},
        GetterCase{Getter::INT32, R"("")", Fails},
        // 64-bit integers around 2^63.
        GetterCase{Getter::INT64, "9223372036854775807", "9223372036854775807"},
        GetterCase{Getter::INT64, "-9223372036854775808", "-9223372036854775808"},
        GetterCase{Getter::INT64, "9223372036854775808", Fails},
        GetterCase{Getter::INT64, R"("9223372036854775807")", "9223372036854775807"},
        GetterCase{Getter::INT64, "-9223372036854775809", Fails},
        // Unsigned: negatives end the reply, -0 is 0, values above 2^63 read in full.
        GetterCase{Getter::UINT32, "-1", Fails}, GetterCase{Getter::UINT32, "-0", "0"},
        GetterCase{Getter::UINT32, "4294967295", "4294967295"}, GetterCase{Getter::UINT32, "4294967296", Fails},
        GetterCase{Getter::UINT32, R"("-1")", Fails},
        GetterCase{Getter::UINT64, "9223372036854775808", "9223372036854775808"},
        GetterCase{Getter::UINT64, "18446744073709551615", "18446744073709551615"},
        GetterCase{Getter::UINT64, R"("18446744073709551615")", "18446744073709551615"},
        GetterCase{Getter::UINT64, "18446744073709551616", Fails}, GetterCase{Getter::UINT64, "-5", Fails},
        // Booleans, by value or by text in any case.
        GetterCase{Getter::BOOL, Absent, "false"}, GetterCase{Getter::BOOL, "true", "true"},
        GetterCase{Getter::BOOL, R"("TRUE")", "true"}, GetterCase{Getter::BOOL, R"("False")", "false"},
        GetterCase{Getter::BOOL, "1", Fails}, GetterCase{Getter::BOOL, "null", Fails},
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
    EXPECT_EQ(Text(NetManager::GetInt32Value(reply->Root(), "resultCode")), "1") << "the text \"1\" counts as success";
    EXPECT_EQ(Text(NetManager::GetInt32Value(reply->Root()["list"], "resultCode")), "0");
    EXPECT_EQ(Text(NetManager::GetStringValue(NetValue(), "name")), "");
}

} // namespace
