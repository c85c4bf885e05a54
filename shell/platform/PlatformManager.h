// PlatformManager: game-service login and binding of the game account to it.
#pragma once

#include <cstdint>
#include <string>

#include "core/singleton/MonoSingleton.h"
#include "engine/routine/Routine.h"

class NetLoadLoginPlatformBind;
class NetBindLoginPlatform;

/// Which platform the client runs on.
enum class PLATFORM_TYPE : int32_t { EDITOR = 0, ANDROID = 1, IOS = 2, UNKNOWN = 3, MAX = 4 };

/// Scene-spanning. Login() waits for the platform's sign-in, asks the server which account is bound to it, then
/// enters that account or binds the current one (creating a guest account first when there is none).
class PlatformManager : public MonoSingleton<PlatformManager> {
public:
    /// Sign-in checks, one second apart, before the login gives up.
    static constexpr int SignInChecks = 10;
    /// Seconds the guest wait gives the guest account to appear before it reports failure.
    static constexpr float GuestWaitSeconds = 30.0f;
    static constexpr int32_t GOOGLEPLAY = 7;

    PLATFORM_TYPE PlatformType() const { return _platformType; }
    /// The platform layer sets it before the first Login (ANDROID by default).
    void SetPlatformType(PLATFORM_TYPE type) { _platformType = type; }
    /// The authorisation code of the first sign-in of the run; empty until then.
    const std::string& CurrentServerAuthcode() const { return _currentServerAuthcode; }

    /// Starts the game-service login (network cover shown while it runs).
    void Login();
    /// Binds the current account to the signed-in login ("bindLoginPlatform").
    void SendBindLoginPlatform();
    /// Records the bound platform for the account and refreshes the option window.
    void CompletePlatformBind(int32_t platformType);
    /// The reply of "loadLoginPlatformBind": enter the bound account, ask to switch, or bind this one.
    void OnLoadLoginPlatformBind(NetLoadLoginPlatformBind* ev);
    /// The reply of "bindLoginPlatform": the outcome comes as a push, so only the request goes back to the pool.
    void OnBindLoginPlatform(NetBindLoginPlatform* ev);
    void OnUserLoginSucceeded() {}
    void OnUserLoginFailed() {}

    /// Whether the sign-in wait or the guest wait is running.
    bool IsWaiting() const { return _signInWait.IsRunning() || _guestWait.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Routine SignInWait(engine::Ref<PlatformManager> self);
    static engine::Routine GuestWait(engine::Ref<PlatformManager> self);
    void SendLoadLoginPlatformBind();
    /// The held code when none is held yet (held from now on), else a fresh one; `send` gets it.
    void WithAuthCode(bool reAuthenticate, std::function<void(std::string)> send);
    void RefreshOptionWindow();

    PLATFORM_TYPE _platformType = PLATFORM_TYPE::ANDROID;
    std::string _currentServerAuthcode;
    engine::RoutineHandle _signInWait;
    engine::RoutineHandle _guestWait;
    int _signInListener = 0;
};
