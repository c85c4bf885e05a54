// The raid room popup with two members drawn offscreen in portrait and landscape. The PNGs go to
// <build>/evidence/raid/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/RectTransform.h"
#include "screens/raid/UiRaidPopups.h"
#include "tests/support/ScreenshotSupport.h"
#include "ui/framework/MainUiController.h"

using namespace screenshot_test;

namespace {

namespace fs = std::filesystem;

// Sets five fields and leaves the rest of NetGamePlayerInfo as constructed. The name is taken by
// value so that it can be moved into the member.
NetGamePlayerInfo Member(int64_t pid, std::string name, int32_t level, int32_t job, int32_t ready) {
    NetGamePlayerInfo member;
    member.pid = pid;
    member.name = std::move(name);
    member.level = level;
    member.job_idx = job;
    member.ready = ready;
    return member;
}

class RaidPictureTest : public PopupScreenshotTest {
protected:
    void SetUp() override {
        PopupScreenshotTest::SetUp();
        folder = fs::path(CLIENT_BINARY_DIR) / "evidence" / "raid";
        // create_directories does not fail on a folder that is already there, so the setup can
        // repeat it for each orientation.
        fs::create_directories(folder);
    }
};

TEST_P(RaidPictureTest, ARoomWithTwoMembers) {
    UiRaidRoomPopupWindow* room = root->UiRaidRoomPopupWindow();
    room->Open();
    // The room is opened before it is filled. Member 1 leads and member 2 is ready, so one picture
    // shows both kinds of slot mark.
    room->SetRoomEnterInfo({Member(1, "모험가", 25, 1, 0), Member(2, "궁수왕", 22, 2, 1)}, 1, 1, "같이 가요", "");
    const fs::path file = Draw("raid_room");
    ExpectPanelWithContent(file, *room->Owner().Find("panel")->GetComponent<engine::RectTransform>());
}

INSTANTIATE_TEST_SUITE_P(Screens, RaidPictureTest, Orientations(),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
