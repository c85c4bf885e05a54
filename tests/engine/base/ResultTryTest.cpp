// The TRY forms hand the first error up and stop there; a reporting boundary hands what was thrown to its report.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Result.h"

namespace {

engine::Result<int> Number(int value, std::vector<int>& asked) {
    asked.push_back(value);
    if (value < 0) return engine::Error{"negative " + std::to_string(value)};
    return value;
}

engine::Result<void> Positive(int value, std::vector<int>& asked) {
    asked.push_back(value);
    if (value <= 0) return engine::Error{"not positive"};
    return {};
}

// Reads two numbers and checks their sum: every step through a TRY form.
engine::Result<int> Sum(int a, int b, std::vector<int>& asked) {
    ENGINE_TRY_ASSIGN(const int first, Number(a, asked));
    int second = 0;
    ENGINE_TRY_ASSIGN(second, Number(b, asked));
    ENGINE_TRY(Positive(first + second, asked));
    return first + second;
}

struct SumCase {
    int a, b;
    const char* error;  // "" when the sum comes back
    std::vector<int> asked;
};

TEST(ResultTry, TheFirstErrorReturnsAndNothingAfterItRuns) {
    const SumCase cases[] = {
        {2, 3, "", {2, 3, 5}},
        {-1, 3, "negative -1", {-1}},
        {2, -4, "negative -4", {2, -4}},
        {0, 0, "not positive", {0, 0, 0}},
    };
    for (const SumCase& c : cases) {
        std::vector<int> asked;
        const engine::Result<int> sum = Sum(c.a, c.b, asked);
        EXPECT_EQ(sum.Error(), c.error) << c.a << "+" << c.b;
        if (sum) {
            EXPECT_EQ(*sum, c.a + c.b);
        }
        EXPECT_EQ(asked, c.asked) << c.a << "+" << c.b;
    }
}

TEST(ResultTry, AReportingBoundaryHandsOnWhatWasThrown) {
    std::vector<std::string> reported;
    const auto report = [&](std::string_view what) { reported.emplace_back(what); };
    EXPECT_TRUE(engine::Log::Guarded([] {}, report));
    EXPECT_FALSE(engine::Log::Guarded([] { throw std::runtime_error("table miss"); }, report));
    EXPECT_FALSE(engine::Log::Guarded([] { throw 7; }, report));
    EXPECT_EQ(reported, (std::vector<std::string>{"table miss", "unknown exception"}));
}

} // namespace
