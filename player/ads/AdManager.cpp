// Rewarded adverts: placements, the pending callback and the advert pass.
#include "player/ads/AdManager.h"

#include "core/coroutine/CoroutineManager.h"
#include "engine/services/MobileServices.h"
#include "engine/services/RewardedAds.h"
#include "player/notices/PlayerNotices.h"
#include "player/store/PlayerStore.h"

namespace {
/// The advert pass; no pass before the player record has arrived.
bool HasAdvertPass() {
    PlayerStore& user = PlayerStore::Current();
    return user.PlayerData && user.IsAdSkip();
}
} // namespace

void AdManager::OnCreate() { InitAd(); }

void AdManager::OnEnable() {
    engine::IRewardedAds& ads = engine::MobileServices::Ads();
    // The lambda captures this, so the returned id is kept for OnDisable to remove the listener
    // before the object can go away.
    _completedListener = ads.Completed().Add([this](std::string_view p) { RewardedAdCompletedHandler(p); });
    _skippedListener = ads.Skipped().Add([this](std::string_view p) { RewardedAdSkippedHandler(p); });
}

void AdManager::OnDisable() {
    engine::IRewardedAds& ads = engine::MobileServices::Ads();
    ads.Completed().Remove(_completedListener);
    ads.Skipped().Remove(_skippedListener);
}

void AdManager::InitAd() {
    if (HasAdvertPass()) return;
    engine::MobileServices::Ads().Initialize();
    CoroutineManager::Instance().StartRoutine(PlacementTask(engine::Ref<AdManager>(this)));
}

engine::Routine AdManager::PlacementTask(engine::Ref<AdManager> self) {
    while (!engine::MobileServices::Ads().IsInitialized()) co_await CoroutineManager::Waitforendofframe;
    // The wait may span many frames, in which the manager can disappear; the reference is tested
    // before any member is touched.
    if (!self) co_return;
    engine::IRewardedAds& ads = engine::MobileServices::Ads();
    // The order must match AD_TYPE, whose numbers index _ads: GACHA_COSTUME is 2 and finds the
    // third name.
    constexpr std::array<std::string_view, 4> names{STAT_RESET, IDLE_BOX, GACHA_COSTUME, GACHA_EQUIPMENT};
    for (size_t i = 0; i < names.size(); ++i) {
        self->_ads[i] = std::string(names[i]);
        ads.CreatePlacement(names[i]);
    }
    for (const std::string& placement : self->_ads) ads.LoadRewarded(placement);
}

const std::string& AdManager::GetAdPlacement(AD_TYPE adType) const {
    static const std::string none;
    // A negative value turns into a huge size_t, so the single comparison below rejects it as well
    // as MAX.
    const auto i = static_cast<size_t>(adType);
    return i < _ads.size() ? _ads[i] : none;
}

void AdManager::PlayAd(AD_TYPE adType, Callback callback) {
    if (HasAdvertPass()) {
        if (callback) callback(true);
        return;
    }
    engine::IRewardedAds& ads = engine::MobileServices::Ads();
    const std::string& placement = GetAdPlacement(adType);
    if (ads.IsRewardedReady(placement)) {
        // Stored before the advert is shown, so that a result arriving during the call finds it. A
        // callback still pending from an earlier advert is replaced and will not be called.
        _adCompleteDelegate = std::move(callback);
        ads.ShowRewarded(placement);
        return;
    }
    if (!ads.IsInitialized()) ads.Initialize();
    // Loading is requested now so that a later attempt may find an advert ready.
    ads.LoadRewarded(placement);
    PlayerNotices::Get().SetSimpleMessage("현재 시청가능한 광고가 없습니다.\n잠시후 다시 시도해주세요.", 0);
}

void AdManager::RewardedAdCompletedHandler(std::string_view) {
    // The callback is moved out and the member cleared before the call, so a callback that starts
    // another advert can store its own without it being wiped afterwards. With nothing pending,
    // the event has no effect.
    if (Callback callback = std::move(_adCompleteDelegate)) {
        _adCompleteDelegate = nullptr;
        callback(true);
    }
}

void AdManager::RewardedAdSkippedHandler(std::string_view) {
    if (Callback callback = std::move(_adCompleteDelegate)) {
        _adCompleteDelegate = nullptr;
        callback(false);
    }
}
