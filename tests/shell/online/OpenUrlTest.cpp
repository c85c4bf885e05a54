// The game's "open this address" notice reaches the platform's address opener, which refuses what is not a web address.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/MobileServices.h"
#include "engine/services/ServiceDoubles.h"
#include "engine/testing/TestDriver.h"
#include "shell/online/ShellOnlineNotices.h"

namespace {

TEST(ShellOpenUrl, TheGameHandsTheAddressToThePlatformsOpener) {
    engine::testing::TestDriver driver;  // the providers live in the running Application
    auto recording = std::make_unique<engine::testing::RecordingAddressOpener>();
    engine::testing::RecordingAddressOpener& opener = *recording;
    engine::MobileServices::SetAddresses(std::move(recording));
    ShellOnlineNotices notices;
    notices.OpenUrl("http://127.0.0.1:8080/community");
    notices.OpenUrl("file:///etc/passwd");
    EXPECT_EQ(opener.opened, std::vector<std::string>{"http://127.0.0.1:8080/community"});
    engine::MobileServices::Reset();
}

} // namespace
