// Device texts and mute state.
#include "engine/services/DeviceInfo.h"

#include <sys/utsname.h>

#include <SDL.h>

#include "engine/loop/Application.h"
#include "engine/ui/ScreenSize.h"

namespace engine {

namespace {
/// The device texts of one run, kept by the Application.
struct State {
    std::string model = "Desktop";
    std::string os = "Unknown OS";
    std::string graphics = "Software renderer";
    bool muted = false;
};
State& S() { return ApplicationStore<State>(); }
} // namespace

// The reference points into the stored state, so a later SetModel changes the text seen through
// it; copy the string to keep an old value.
const std::string& DeviceInfo::Model() { return S().model; }
const std::string& DeviceInfo::OperatingSystem() { return S().os; }
const std::string& DeviceInfo::GraphicsDeviceVersion() { return S().graphics; }
// Density is not part of State: reading and setting both go through ScreenSize, so there is a
// single value to keep right.
float DeviceInfo::Dpi() { return ScreenSize::Dpi(); }
bool DeviceInfo::IsMuted() { return S().muted; }

void DeviceInfo::SetModel(std::string_view model) { S().model = std::string(model); }
void DeviceInfo::SetOperatingSystem(std::string_view os) { S().os = std::string(os); }
void DeviceInfo::SetGraphicsDeviceVersion(std::string_view version) { S().graphics = std::string(version); }
void DeviceInfo::SetDpi(float dpi) { ScreenSize::SetDpi(dpi); }
void DeviceInfo::SetMuted(bool muted) { S().muted = muted; }

void DeviceInfo::DetectDesktop() {
    utsname name{};
    // uname returns 0 on success; on failure both texts keep what they had. A sysname of "Linux"
    // with release "6.1.0" gives "Linux 6.1.0", and machine "x86_64" gives "Desktop x86_64".
    if (uname(&name) == 0) {
        S().os = std::string(name.sysname) + " " + name.release;
        S().model = std::string("Desktop ") + name.machine;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        // SDL returns null when no video driver is active, and the graphics text then stays as it
        // was. A driver named "x11" gives "SDL2 x11".
        if (const char* driver = SDL_GetCurrentVideoDriver()) S().graphics = std::string("SDL2 ") + driver;
    }
}

} // namespace engine
