// The desktop advert provider.
#include "engine/services/RewardedAds.h"

#include "engine/base/Log.h"

namespace engine {

DesktopRewardedAds::Mode DesktopRewardedAds::ParseMode(std::string_view text) {
    if (text == "skip") return Mode::SKIP;
    if (text == "unavailable") return Mode::UNAVAILABLE;
    // The match is exact, so "Skip" with a capital also lands here.
    return Mode::COMPLETE;
}

void DesktopRewardedAds::LoadRewarded(std::string_view placement) {
    Log::Info("adverts: load " + std::string(placement));
}

void DesktopRewardedAds::ShowRewarded(std::string_view placement) {
    const std::string name(placement);
    // Neither event is raised on this path, so a caller that waits for an outcome must check
    // readiness first.
    if (!IsRewardedReady(placement)) {
        Log::Info("adverts: nothing to show for " + name);
        return;
    }
    if (_mode == Mode::SKIP) {
        Log::Info("adverts: " + name + " skipped");
        // Listeners receive a view of the local name, so one that keeps the placement must copy
        // it.
        _skipped.Raise(name);
    } else {
        Log::Info("adverts: " + name + " watched to the end");
        _completed.Raise(name);
    }
}

} // namespace engine
