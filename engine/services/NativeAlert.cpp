// The desktop alert.
#include "engine/services/NativeAlert.h"

#include <string>

#include "engine/base/Log.h"

namespace engine {

void LogNativeAlert::Show(std::string_view title, std::string_view message, std::function<void()> onClose) {
    Log::Info("alert: " + std::string(title) + ": " + std::string(message));
    // Runs before Show returns, so the caller must have its state ready before showing the alert.
    if (onClose) onClose();
}

} // namespace engine
