// IGameSignIn: the platform's game-service sign-in with a one-time server authorisation code; the desktop provider.
#pragma once

#include <functional>
#include <string>

#include "engine/services/ServiceEvent.h"

namespace engine {

/// Main thread only; callbacks and events arrive on the main thread.
class IGameSignIn {
public:
    virtual ~IGameSignIn() = default;
    /// Activates the service and starts a silent sign-in.
    virtual void Initialize() = 0;
    /// Whether a player is signed in now.
    virtual bool IsAuthenticated() const = 0;
    /// The signed-in player's id; empty when nobody is.
    virtual std::string UserId() const = 0;
    /// The one-time code the game server exchanges for the player's identity; empty when none is available.
    virtual std::string GetServerAuthCode() = 0;
    /// Asks for a fresh code (signing in again first when `reAuthenticate`); `callback` gets it, empty on failure.
    virtual void GetAnotherServerAuthCode(bool reAuthenticate, std::function<void(std::string)> callback) = 0;
    /// Sign-in outcomes: true for success, false for failure.
    ServiceEvent<bool>& SignInEvents() { return _events; }

protected:
    ServiceEvent<bool> _events;
};

/// Desktop platforms have no game service: nobody is ever signed in and codes are empty.
class DesktopGameSignIn final : public IGameSignIn {
public:
    void Initialize() override;
    bool IsAuthenticated() const override { return false; }
    std::string UserId() const override { return {}; }
    std::string GetServerAuthCode() override { return {}; }
    void GetAnotherServerAuthCode(bool reAuthenticate, std::function<void(std::string)> callback) override;
};

} // namespace engine
