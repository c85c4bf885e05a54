// DeviceInfo: the device's model, operating system and graphics texts, screen density and mute state.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Process-wide; filled by DetectDesktop (the client) or set by tests. Main thread only.
class DeviceInfo {
public:
    static const std::string& Model();
    static const std::string& OperatingSystem();
    static const std::string& GraphicsDeviceVersion();
    /// Dots per inch of the screen (engine::ScreenSize); platforms may report 0 or less when unknown.
    static float Dpi();
    /// Whether the device's sound is switched off (the ringer switch of a phone).
    static bool IsMuted();

    static void SetModel(std::string_view model);
    static void SetOperatingSystem(std::string_view os);
    static void SetGraphicsDeviceVersion(std::string_view version);
    static void SetDpi(float dpi);
    static void SetMuted(bool muted);
    /// Fills the texts from the running machine (uname, SDL's video driver when video is up).
    static void DetectDesktop();
};

} // namespace engine
