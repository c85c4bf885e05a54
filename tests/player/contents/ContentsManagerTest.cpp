// Content unlocks: locks by stage, the content lock of unavailable contents, and the unlock on a clear.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/tables/UiTables.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "player/contents/ConditionChecker.h"
#include "player/contents/ContentsManager.h"
#include "player/notices/PlayerNotices.h"
#include "tests/support/ProgressFixture.h"
#include "ui/framework/UiNotifyTarget.h"

namespace {

using T = UI_NOTIFICATION_TYPE;

// Sample contents: TOWN_SHOP opens at stage 2, MAIN_TAB_EXPLORE ("탐험") and STAGE_IDLE_REWARD_PACK at 5, TOWN_COSTUME at 6, TOWN_MARKET at 12
// and is not available.
/// Keeps the announcements the rules asked the screens to show.
struct AnnounceLog final : PlayerNotices {
    // One inner list per call, so the outer size counts popups and an inner size counts the
    // contents shown in one popup. The pointers refer to table rows and are not owned here.
    std::vector<std::vector<const ContentsTable_ContentsData*>> announced;
    void AnnounceOpenContents(const std::vector<const ContentsTable_ContentsData*>& contents) override {
        announced.push_back(contents);
    }
};

// Starts a player who has cleared stages 1 to 4 and then creates the contents manager. Tests
// register notify targets, report clears through SetClearStage and read the lock state back from
// the targets.
class ContentsManagerTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        StartPlayer(Utc(2024, 3, 1), Utc(2024, 3, 5));
        // The clears are recorded before the manager is created, so content of stage 2 counts as
        // open from the start, while stages 5, 6 and 12 are still ahead.
        ClearUpTo(4);
        driver.Frame();
        ContentsManager::CreateInstance();
    }
    // Continues from the number of entries already stored, which relies on the list holding stages
    // 1 to n without gaps. With four entries, ClearUpTo(12) appends 5 to 12; a stage at or below
    // the current count adds nothing.
    static void ClearUpTo(int stage) {
        auto& clears = UserManager::Instance().StageClearDatas;
        for (int id = static_cast<int>(clears.size()) + 1; id <= stage; ++id) {
            auto clear = std::make_unique<NetStageClearData>();
            clear->attr_idx = id;
            clears.push_back(std::move(clear));
        }
    }
    // Builds a target with its own button but does not register it. The caller passes it to
    // AddNotifyTarget, and that is when its lock is decided.
    UiNotifyTarget* Target(T type) {
        engine::SceneObject* object = engine::SceneObject::Create("target");
        auto* button = object->AddComponent<engine::Button>();
        auto* target = object->AddComponent<UiNotifyTarget>();
        target->NotificationType = type;
        target->NotifyButton = engine::Ref<engine::Button>(button);
        return target;
    }
    // Runs one more frame after SetUp created the manager, so tests begin with it past its first
    // frame.
    ContentsManager& Contents() {
        ContentsManager& contents = ContentsManager::Instance();
        driver.Frame();
        return contents;
    }
};

TEST_F(ContentsManagerTest, LocksUntilTheStageAndUnlocksOnItsClear) {
    ContentsManager& contents = Contents();
    EXPECT_EQ(contents.OpenContents().count(2), 0u) << "already cleared at start";
    UiNotifyTarget* explore = Target(T::MAIN_TAB_EXPLORE);
    UiNotifyTarget* shop = Target(T::TOWN_SHOP);
    UiNotifyTarget::AddNotifyTarget(explore);
    UiNotifyTarget::AddNotifyTarget(shop);
    EXPECT_TRUE(explore->IsLocked());
    EXPECT_EQ(explore->OpenStage(), 5);
    EXPECT_FALSE(shop->IsLocked()) << "stage cleared and available: unchanged";

    // No clear record is added for stage 5 here, so the unlock comes from this call itself and not
    // from a later look at the player's clears.
    const auto announced = contents.SetClearStage(5);
    EXPECT_FALSE(explore->IsLocked());
    ASSERT_EQ(announced.size(), 2u) << "every content of the stage, in table order";
    EXPECT_EQ(announced[0]->contents_name, "탐험");
    EXPECT_EQ(announced[1]->idx, T::STAGE_IDLE_REWARD_PACK);
    EXPECT_TRUE(contents.SetClearStage(9999).empty()) << "no content opens at that stage";
}

TEST_F(ContentsManagerTest, AClearThatOpensContentsAnnouncesThemInOnePopup) {
    ContentsManager& contents = Contents();
    auto owned = std::make_unique<AnnounceLog>();
    // The reference is taken before ownership moves into PlayerNotices, since owned is null after
    // the move. It may be used only while the log stays installed.
    AnnounceLog& log = *owned;
    PlayerNotices::Install(std::move(owned));
    const auto announced = contents.SetClearStage(5);
    ASSERT_EQ(log.announced.size(), 1u) << "one popup for the stage's contents";
    // Compares row pointers, so the popup must get the same table rows in the same order as the
    // returned list.
    EXPECT_EQ(log.announced[0], announced);
    contents.SetClearStage(9999);
    EXPECT_EQ(log.announced.size(), 1u) << "nothing opened, nothing announced";
    // Takes the log out of the shared slot so that later tests do not announce into it; log must
    // not be read after this.
    PlayerNotices::Install(nullptr);
}

TEST_F(ContentsManagerTest, NoneIsNotRegisteredAndTheLastTargetWins) {
    ContentsManager& contents = Contents();
    UiNotifyTarget* none = Target(T::NONE);
    UiNotifyTarget::AddNotifyTarget(none);
    EXPECT_EQ(UiNotifyTarget::FindNotify(T::NONE), nullptr);
    EXPECT_FALSE(none->IsLocked());

    UiNotifyTarget* first = Target(T::TOWN_COSTUME);
    // Same type as the first target, so registering it replaces the first in the lookup. The first
    // keeps the lock it got on its own registration, and the clear of stage 6 no longer reaches
    // it.
    UiNotifyTarget* second = Target(T::TOWN_COSTUME);
    UiNotifyTarget::AddNotifyTarget(first);
    UiNotifyTarget::AddNotifyTarget(second);
    EXPECT_EQ(UiNotifyTarget::FindNotify(T::TOWN_COSTUME), second);
    contents.SetClearStage(6);
    EXPECT_FALSE(second->IsLocked());
    EXPECT_TRUE(first->IsLocked()) << "only the registered target is unlocked";
}

TEST_F(ContentsManagerTest, UnavailableContentLocksWithItsTextFromTheNextRegistration) {
    ContentsManager& contents = Contents();
    UiNotifyTarget* market = Target(T::TOWN_MARKET);
    UiNotifyTarget::AddNotifyTarget(market);
    EXPECT_EQ(market->OpenStage(), 12);
    // Records the clears up to 12 first, so that the stage requirement is met when the target is
    // registered again below. The lock that then returns can come only from the content being
    // unavailable.
    ClearUpTo(12);
    contents.SetClearStage(12);
    EXPECT_FALSE(market->IsLocked()) << "kept: the clear gives the click action back";
    UiNotifyTarget::AddNotifyTarget(market);
    EXPECT_TRUE(market->IsLocked());
    EXPECT_EQ(market->LockText(), ContentsManager::FindContetsTableData(T::TOWN_MARKET)->content_lock_text);
}

// The counter makes the same checker answer false and then true, which shows that the callback
// runs on each call and its result is not kept. A null callback counts as an unmet condition
// instead of throwing.
TEST(ConditionChecker, AsksItsCallback) {
    int calls = 0;
    ConditionChecker checker([&] { return ++calls > 1; });
    EXPECT_FALSE(checker.IsCondition());
    EXPECT_TRUE(checker.IsCondition());
    EXPECT_FALSE(ConditionChecker(nullptr).IsCondition());
}

} // namespace
