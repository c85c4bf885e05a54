// The desktop sign-in provider.
#include "engine/services/GameSignIn.h"

#include "engine/base/Log.h"

namespace engine {

void DesktopGameSignIn::Initialize() {
    Log::Info("game-service sign-in: not available on this platform");
    // Listeners hear the failure before Initialize returns, so they must be added before it is
    // called.
    _events.Raise(false);
}

void DesktopGameSignIn::GetAnotherServerAuthCode(bool, std::function<void(std::string)> callback) {
    // The empty code means failure, and it arrives before this call returns.
    if (callback) callback({});
}

} // namespace engine
