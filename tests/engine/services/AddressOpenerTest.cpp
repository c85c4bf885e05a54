// The address opener: which addresses may leave the game, and the desktop provider really starting its opener with
// the address as one argument, never through a shell.
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/services/AddressOpener.h"

namespace {

// Checks which addresses are accepted for opening, and that the desktop opener hands an accepted
// one to a separate program unchanged. The filter is tested with a table of addresses and a length
// limit. For the opener, a fixture writes a small script into a temporary folder, passes its path
// as the program to start, and reads back the file the script leaves beside itself. The display
// variables are set or cleared through a scoped guard, because the opener declines to start
// anything without a display.
struct AddressCase {
    const char* address;
    bool openable;
};

class OpenableAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(OpenableAddress, OnlyPlainWebAddressesLeave) {
    EXPECT_EQ(engine::IsOpenableAddress(GetParam().address), GetParam().openable) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenableAddress,
    ::testing::Values(AddressCase{"http://127.0.0.1:8080/community", true},
                      AddressCase{"https://example.org/a?b=c&d=e#f", true}, AddressCase{"", false},
                      AddressCase{"http://", false}, AddressCase{"https:///etc/passwd", false},
                      AddressCase{"file:///etc/passwd", false}, AddressCase{"javascript:alert(1)", false},
                      AddressCase{"--help", false}, AddressCase{"-http://a", false},
                      AddressCase{"HTTP://upper.case/", false}, AddressCase{"http://a b/", false},
                      AddressCase{"http://a/\nnext", false}, AddressCase{"http://a/\x7f", false}));

TEST(OpenableAddress, ALongAddressIsRefused) {
    const std::string base = "https://example.org/";
    // The base is 20 characters, so 2028 more make exactly 2048, the longest length accepted; one
    // more is refused.
    EXPECT_TRUE(engine::IsOpenableAddress(base + std::string(2048 - base.size(), 'a')));
    EXPECT_FALSE(engine::IsOpenableAddress(base + std::string(2049 - base.size(), 'a')));
}

/// Sets one environment variable for a test's life and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The value is copied because the text getenv returns may change once the variable is set
        // again.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist before, which differs from existing
        // with an empty value, so it is removed again.
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

/// A folder with an opener script that writes each argument on a line of its own to `heard`.
class FakeOpener : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
        char pattern[] = "/tmp/address-opener-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
        _program = _dir / "fake-open";
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is started. "$@" keeps each argument whole, and "$0.heard" is the path Heard()
        // looks for.
        std::ofstream(_program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.heard\"\n";
        chmod(_program.c_str(), 0755);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    /// What the opener heard, waiting up to 5 s for it (it runs in a process of its own).
    std::string Heard() const {
        const auto heard = std::filesystem::path(_program.string() + ".heard");
        for (int i = 0; i < 500 && !std::filesystem::exists(heard); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The shell creates the file before the loop prints into it, so its existence does not yet
        // mean its content is there.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(heard);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path _dir, _program;
};

TEST_F(FakeOpener, TheAddressIsOneArgumentEvenWithShellCharacters) {
    ScopedEnv display("DISPLAY", ":77");
    engine::DesktopAddressOpener opener(_program.string());
    // A shell would split this at the semicolon and the pipe and expand the rest; as one argument
    // it comes back as a single line.
    const std::string address = "https://example.org/a;touch${IFS}x&b=$(id)|`id`";
    ASSERT_TRUE(opener.Open(address));
    EXPECT_EQ(Heard(), address + "\n");
    EXPECT_FALSE(std::filesystem::exists(_dir / "x"));
}

TEST_F(FakeOpener, NothingStartsWithoutADisplayOrForARefusedAddress) {
    {
        // Both variables are cleared, so neither kind of display is announced.
        ScopedEnv display("DISPLAY", nullptr);
        ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        EXPECT_FALSE(engine::DesktopAddressOpener(_program.string()).Open("https://example.org/"));
    }
    ScopedEnv display("DISPLAY", ":77");
    // A display is set again here, so the refusal comes from the address alone.
    EXPECT_FALSE(engine::DesktopAddressOpener(_program.string()).Open("file:///etc/passwd"));
    EXPECT_FALSE(engine::DesktopAddressOpener((_dir / "missing").string()).Open("https://example.org/"));
    // Gives a process started by mistake time to leave its file before its absence is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(_program.string() + ".heard"));
}

} // namespace
