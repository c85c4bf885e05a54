// AdManager: rewarded adverts for the four features that give something for watching one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/singleton/MonoSingleton.h"
#include "engine/routine/Routine.h"

/// The features with an advert placement; numbers index the placements.
enum class AD_TYPE : int32_t { STAT_RESET = 0, IDLE_BOX = 1, GACHA_COSTUME = 2, GACHA_EQUIPMENT = 3, MAX = 4 };

/// Scene-spanning. One callback is pending at a time; a player with the advert pass is rewarded without an advert.
class AdManager : public MonoSingleton<AdManager> {
public:
    static constexpr std::string_view STAT_RESET = "stat_reset";
    static constexpr std::string_view IDLE_BOX = "idle_box";
    static constexpr std::string_view GACHA_COSTUME = "gacha_costume";
    static constexpr std::string_view GACHA_EQUIPMENT = "gacha_equipment";
    using Callback = std::function<void(bool watched)>;

    /// Initialises the advertising service and prepares the placements, unless the player has the advert pass.
    void InitAd();
    /// The feature's placement; empty until the placements are created.
    const std::string& GetAdPlacement(AD_TYPE adType) const;
    /// Shows the feature's advert; `callback` hears true when it was watched to the end, false when skipped.
    /// Without a ready advert a short message says so and the callback is not called.
    void PlayAd(AD_TYPE adType, Callback callback);
    /// Makes `callback` the only pending one.
    void SetAdComplete(Callback callback) { _adCompleteDelegate = std::move(callback); }
    void RewardedAdCompletedHandler(std::string_view placement);
    void RewardedAdSkippedHandler(std::string_view placement);
    bool HasPendingCallback() const { return static_cast<bool>(_adCompleteDelegate); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Routine PlacementTask(engine::Ref<AdManager> self);

    std::array<std::string, static_cast<size_t>(AD_TYPE::MAX)> _ads;
    Callback _adCompleteDelegate;
    int _completedListener = 0;
    int _skippedListener = 0;
};
