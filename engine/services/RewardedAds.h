// IRewardedAds: rewarded video adverts by named placement with completed and skipped events; the desktop provider.
#pragma once

#include <string>
#include <string_view>

#include "engine/services/ServiceEvent.h"

namespace engine {

/// Main thread only; events arrive on the main thread with the placement they were shown for.
class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    /// Registers a placement by the name the service is configured with.
    virtual void CreatePlacement(std::string_view placement) = 0;
    virtual bool IsRewardedReady(std::string_view placement) const = 0;
    virtual void LoadRewarded(std::string_view placement) = 0;
    virtual void ShowRewarded(std::string_view placement) = 0;
    /// Whether the service loads adverts by itself in the background.
    virtual bool AutoLoad() const { return true; }
    /// Raised when the player watched the advert to its end.
    ServiceEvent<std::string_view>& Completed() { return completed_; }
    /// Raised when the player closed it early.
    ServiceEvent<std::string_view>& Skipped() { return skipped_; }

protected:
    ServiceEvent<std::string_view> completed_;
    ServiceEvent<std::string_view> skipped_;
};

/// Desktop stand-in: every shown advert ends at once as configured, with a log line.
class DesktopRewardedAds final : public IRewardedAds {
public:
    enum class Mode : int { COMPLETE = 0, SKIP = 1, UNAVAILABLE = 2 };
    explicit DesktopRewardedAds(Mode mode = Mode::COMPLETE) : mode_(mode) {}
    /// "complete", "skip" or "unavailable"; COMPLETE for anything else.
    static Mode ParseMode(std::string_view text);

    void SetMode(Mode mode) { mode_ = mode; }
    Mode GetMode() const { return mode_; }
    void Initialize() override { initialized_ = true; }
    bool IsInitialized() const override { return initialized_; }
    void CreatePlacement(std::string_view) override {}
    bool IsRewardedReady(std::string_view) const override { return initialized_ && mode_ != Mode::UNAVAILABLE; }
    void LoadRewarded(std::string_view placement) override;
    void ShowRewarded(std::string_view placement) override;

private:
    Mode mode_;
    bool initialized_ = false;
};

} // namespace engine
