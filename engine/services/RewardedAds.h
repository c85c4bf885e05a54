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
    ServiceEvent<std::string_view>& Completed() { return _completed; }
    /// Raised when the player closed it early.
    ServiceEvent<std::string_view>& Skipped() { return _skipped; }

protected:
    ServiceEvent<std::string_view> _completed;
    ServiceEvent<std::string_view> _skipped;
};

/// Desktop stand-in: every shown advert ends at once as configured, with a log line.
class DesktopRewardedAds final : public IRewardedAds {
public:
    enum class Mode : int { COMPLETE = 0, SKIP = 1, UNAVAILABLE = 2 };
    explicit DesktopRewardedAds(Mode mode = Mode::COMPLETE) : _mode(mode) {}
    /// "complete", "skip" or "unavailable"; COMPLETE for anything else.
    static Mode ParseMode(std::string_view text);

    void SetMode(Mode mode) { _mode = mode; }
    Mode GetMode() const { return _mode; }
    void Initialize() override { _initialized = true; }
    bool IsInitialized() const override { return _initialized; }
    void CreatePlacement(std::string_view) override {}
    bool IsRewardedReady(std::string_view) const override { return _initialized && _mode != Mode::UNAVAILABLE; }
    void LoadRewarded(std::string_view placement) override;
    void ShowRewarded(std::string_view placement) override;

private:
    Mode _mode;
    bool _initialized = false;
};

} // namespace engine
