// INativeAlert: the platform's own alert box; the desktop provider logs it.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

class INativeAlert {
public:
    virtual ~INativeAlert() = default;
    /// Shows a one-button alert; `onClose` runs when the player dismisses it.
    virtual void Show(std::string_view title, std::string_view message, std::function<void()> onClose = {}) = 0;
};

/// Desktop: the alert is a log line and is dismissed at once.
class LogNativeAlert final : public INativeAlert {
public:
    void Show(std::string_view title, std::string_view message, std::function<void()> onClose = {}) override;
};

} // namespace engine
