// A callback boundary logs what was thrown once, with the thrown type and the boundary's name, and goes on; the
// form that names the boundary lazily makes the name only when something was thrown.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

// Runs one table of callback bodies through three ways into the log: Guarded with a fixed name,
// Guarded with a callable that makes the name, and Exception with a kept exception_ptr. The
// fixture's log handler copies what arrives into a vector, and ExpectLogged compares that vector
// with the table row, so the three tests share one expectation. A body that runs to its end must
// leave the vector empty.
struct TableMiss : std::out_of_range {
    using std::out_of_range::out_of_range;
};

struct Logged {
    engine::LogType type;
    std::string message;
    std::string trace;
};

struct ThrowCase {
    const char* name;
    std::function<void()> body;
    bool ends;                // the body runs to its end
    const char* message;      // what the boundary logs ("" when it logs nothing)
    const char* traceStart;   // how the logged trace starts: the thrown type's name
};

// The expected trace is traceStart joined to the boundary's name: for NotAnException kept under
// "task Intro" it is "int at task Intro". The joint is exact, so each traceStart has to end in "
// at " with its blank.
const ThrowCase kCases[] = {
    {"NothingThrown", [] {}, true, "", ""},
    {"StandardError", [] { throw std::runtime_error("row 7 missing"); }, false, "row 7 missing", "std::runtime_error at "},
    {"OwnErrorType", [] { throw TableMiss("no such key"); }, false, "no such key", "(anonymous namespace)::TableMiss at "},
    {"NotAnException", [] { throw 42; }, false, "unknown exception", "int at "},
};

class Guarded : public ::testing::TestWithParam<ThrowCase> {
protected:
    void SetUp() override {
        engine::Log::SetMainThread();
        engine::Log::SetConsoleEnabled(false);
        // The handler receives views, so both texts are copied before they are stored. It captures
        // this, which is why TearDown has to remove it before the fixture is destroyed.
        _hook = engine::Log::AddHandler([this](std::string_view message, std::string_view trace, engine::LogType type) {
            logged.push_back({type, std::string(message), std::string(trace)});
        });
    }
    void TearDown() override {
        engine::Log::RemoveHandler(_hook);
        engine::Log::SetConsoleEnabled(true);
    }
    void ExpectLogged(const ThrowCase& c, const std::string& boundary) {
        if (c.ends) {
            EXPECT_TRUE(logged.empty());
            return;
        }
        // ASSERT rather than EXPECT, because the lines below index logged[0]. It leaves only this
        // helper, not the test that called it.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].type, engine::LogType::Exception);
        EXPECT_EQ(logged[0].message, c.message);
        EXPECT_EQ(logged[0].trace, c.traceStart + boundary);
    }

    std::vector<Logged> logged;

private:
    int _hook = 0;
};

TEST_P(Guarded, ANamedBoundaryLogsTheThrownTypeAndGoesOn) {
    const ThrowCase& c = GetParam();
    EXPECT_EQ(engine::Log::Guarded("OnUpdate of Player", c.body), c.ends);
    ExpectLogged(c, "OnUpdate of Player");
}

TEST_P(Guarded, ALazilyNamedBoundaryMakesItsNameOnlyWhenSomethingWasThrown) {
    const ThrowCase& c = GetParam();
    // Counts the calls of the name callable: the result alone would not show a name built
    // needlessly for a body that ended well.
    int named = 0;
    const int system = 17;
    const auto name = [&] {
        ++named;
        return "world system " + std::to_string(system);
    };
    EXPECT_EQ(engine::Log::Guarded(name, c.body), c.ends);
    EXPECT_EQ(named, c.ends ? 0 : 1);
    ExpectLogged(c, "world system 17");
}

TEST_P(Guarded, AKeptFailureIsLoggedAndDescribedAsAThrownOne) {
    const ThrowCase& c = GetParam();
    // Stays null when the body ends normally. Exception must then log nothing and Describe must
    // give an empty text.
    std::exception_ptr kept;
    try {
        c.body();
    } catch (...) {
        kept = std::current_exception();
    }
    engine::Log::Exception(kept, "task Intro");
    ExpectLogged(c, "task Intro");
    const std::string described = engine::Log::Describe(kept);
    // Describe and the logged message differ only for a thrown type that is no std::exception: 42
    // is logged as "unknown exception" but described as "an exception of type int".
    if (c.ends) EXPECT_EQ(described, "");
    else if (std::string(c.message) == "unknown exception") EXPECT_EQ(described, "an exception of type int");
    else EXPECT_EQ(described, c.message);
}

INSTANTIATE_TEST_SUITE_P(Throws, Guarded, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });

} // namespace
