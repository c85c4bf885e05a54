// UiTimer: a countdown label that rewrites itself once a second until an end time in UTC.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/time/DateTime.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Label;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Counts down only while its object is active, starting again from the stored end time on each activation.
/// Its label ("lblTime") and format ("formatTimer") come from the template.
class UiTimer : public engine::UiBehaviour {
public:
    /// Ends `seconds` from the game clock's UTC now; replaces both callbacks.
    void Set(int32_t seconds, std::function<void()> finished, std::function<void(int32_t)> perSecondEvnet);
    /// Ends at `endTime`; replaces the finish callback, keeps the per-second one.
    void Set(DateTime endTime, std::function<void()> finishEvent);
    /// The label shows the remaining-time text put into this format as argument 0 (empty: the text alone).
    void SetTextFormat(std::string_view format) { _formatTimer = std::string(format); }
    bool IsInitialized() const { return _isInitialized; }
    DateTime EndTime() const { return _endTime; }

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnEnable() override;
    void OnDestroy() override { _isInitialized = false; }

private:
    void Restart();
    engine::Routine Countdown();

    engine::Ref<engine::Label> _lblTime;
    DateTime _endTime{0, DateTimeKind::Utc};
    bool _isInitialized = false;
    std::string _formatTimer;
    std::function<void()> _finishCB;
    std::function<void(int32_t)> _perSecondEvent;
};
