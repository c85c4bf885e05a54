// SocialNotices: the silent base and the run's installed notices.
#include "online/SocialNotices.h"

#include "engine/loop/Application.h"

namespace {
/// The notices of the current run, kept by the Application.
struct InstalledSocialNotices {
    // Null until Install is called, and again after Install(nullptr).
    std::unique_ptr<SocialNotices> installed;
    // Lets Get return a reference in either case, so callers need no null test.
    SocialNotices silent;
};
} // namespace

void SocialNotices::UpdateArenaPlayerData(const NetArenaRankData&, int32_t) {}
void SocialNotices::UpdateArenaWinRate(bool) {}
void SocialNotices::OpenArenaBattleResult(bool) {}
void SocialNotices::ShowArenaRank() {}
void SocialNotices::GuildEnter(bool) {}
void SocialNotices::SetGuildBanResult(RESULT_CODE) {}
void SocialNotices::SetGuildAppointResult(RESULT_CODE) {}
void SocialNotices::ShowRewardPopup(const std::vector<Reward>&, bool) {}
void SocialNotices::RefreshFriendPoint() {}

// The choice is made at each call. Don't keep the reference across an Install, which destroys the
// notices installed before.
SocialNotices& SocialNotices::Get() {
    InstalledSocialNotices& notices = engine::ApplicationStore<InstalledSocialNotices>();
    return notices.installed ? *notices.installed : notices.silent;
}

// Takes ownership.
void SocialNotices::Install(std::unique_ptr<SocialNotices> notices) {
    engine::ApplicationStore<InstalledSocialNotices>().installed = std::move(notices);
}
