// PlayerNotices: the silent base and the run's installed notices.
#include "player/notices/PlayerNotices.h"

#include "engine/loop/Application.h"

namespace {
/// The notices of the current run, kept by the Application.
struct InstalledNotices {
    // Null until the first Install and again after Install(nullptr). It owns the installed object,
    // which is destroyed together with this store or when another one replaces it.
    std::unique_ptr<PlayerNotices> installed;
    // A plain base object, so Get has a valid reference to return even when nothing is installed.
    PlayerNotices silent;
};
} // namespace

// The empty bodies make each notice optional: a subclass overrides the ones it shows, and a call
// to any other one ends here without effect.
void PlayerNotices::AddBadge(UI_NOTIFICATION_TYPE, int) {}
void PlayerNotices::ShowNewMark(UI_NOTIFICATION_TYPE, bool) {}
void PlayerNotices::UnlockContent(UI_NOTIFICATION_TYPE) {}
void PlayerNotices::SetSimpleMessage(std::string_view, float) {}
void PlayerNotices::SetNetworkLoading(bool) {}
void PlayerNotices::OpenTermsPopup() {}
void PlayerNotices::AddChatChannel(const ChatChannelData&) {}
void PlayerNotices::UpdateRedGold() {}
void PlayerNotices::UpdateQuorelGold() {}
void PlayerNotices::UpdateDiamond() {}
void PlayerNotices::UpdateSkillPoint() {}
void PlayerNotices::UpdateNickname() {}
void PlayerNotices::UpdateLevel() {}
void PlayerNotices::QueueLevelUpReward(const LevelUpNotice&) {}
void PlayerNotices::QueueClearReward(const std::vector<Reward>&) {}
void PlayerNotices::QueueQuestReward(const std::vector<Reward>&) {}
void PlayerNotices::QuickMove(REPEAT_QUEST_TYPE) {}
void PlayerNotices::AnnounceOpenContents(const std::vector<const ContentsTable_ContentsData*>&) {}
void PlayerNotices::ShowCollectionNotice(int32_t, int32_t) {}
void PlayerNotices::UpdateExp() {}
void PlayerNotices::UpdateToken() {}
void PlayerNotices::UpdateItem() {}

// The choice is made anew on each call. Don't keep the reference across an Install, which destroys
// the object it may refer to.
PlayerNotices& PlayerNotices::Get() {
    InstalledNotices& notices = engine::ApplicationStore<InstalledNotices>();
    return notices.installed ? *notices.installed : notices.silent;
}

void PlayerNotices::Install(std::unique_ptr<PlayerNotices> notices) {
    engine::ApplicationStore<InstalledNotices>().installed = std::move(notices);
}
