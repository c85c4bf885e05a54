// Game-service login: sign-in wait, bind lookup, account switch and binding.
#include "shell/platform/PlatformManager.h"

#include "core/coroutine/CoroutineManager.h"
#include "core/pool/InstancePoolManager.h"
#include "engine/base/Log.h"
#include "engine/loop/Time.h"
#include "engine/services/GameSignIn.h"
#include "engine/services/MobileServices.h"
#include "online/OnlineManager.h"
#include "net/requests/NetBindLoginPlatform.h"
#include "net/requests/NetLoadLoginPlatformBind.h"
#include "player/UserManager.h"
#include "screens/lobby/UiLobbyProfilePopupWindow.h"
#include "screens/lobby/UiProfileTabs.h"
#include "shell/platform/PlatformScenes.h"
#include "ui/framework/UIManager.h"
#include "ui/util/UiUtil.h"

namespace {
// Runs the game-service login as a chain of waits, requests and replies that either enters the
// account already bound on the server or binds the current one. Login starts SignInWait, whose
// success sends the lookup; OnLoadLoginPlatformBind then chooses between entering, offering a
// switch, refreshing the option window, binding at once, or waiting for a guest account first.
// Both requests get their authorisation code through WithAuthCode, which keeps the first one in
// _currentServerAuthcode. Routines and reply callbacks hold an engine::Ref to the manager, because
// it may be gone by the time they run.
constexpr const char* kSignInFailed = "로그인에 실패하였습니다.";
constexpr const char* kBindFailed = "계정연동에 실패하였습니다.";
} // namespace

void PlatformManager::OnEnable() {
    // The listener captures a bare `this`, so the returned id has to be kept for OnDisable to
    // remove it again.
    _signInListener = engine::MobileServices::SignIn().SignInEvents().Add([this](bool succeeded) {
        if (succeeded) OnUserLoginSucceeded();
        else OnUserLoginFailed();
    });
}

void PlatformManager::OnDisable() {
    engine::MobileServices::SignIn().SignInEvents().Remove(_signInListener);
    _signInListener = 0;
}

void PlatformManager::Login() {
    engine::MobileServices::SignIn().Initialize();
    // Only ANDROID goes on to wait for a sign-in. IOS and UNKNOWN match neither branch, so for
    // them the call ends after Initialize, with no cover and no message.
    if (_platformType == PLATFORM_TYPE::ANDROID) {
        UiUtil::SetNetworkLoading(true);
        // The handle is kept so that IsWaiting can report the running wait.
        _signInWait = CoroutineManager::Instance().StartRoutine(SignInWait(engine::Ref<PlatformManager>(this)));
    } else if (_platformType == PLATFORM_TYPE::EDITOR) {
        UiUtil::SetSimpleMessage("EDITOR 모드에서는 사용할수 없습니다.");
    }
}

// Polls instead of relying on the sign-in event. The first check comes at once and each later one
// after a second, so 10 checks cover about 9 seconds. It is static and takes a Ref so that the
// test after each suspension can end the routine once the manager is destroyed.
engine::Routine PlatformManager::SignInWait(engine::Ref<PlatformManager> self) {
    for (int check = 0; check < SignInChecks; ++check) {
        if (check > 0) co_await CoroutineManager::Waitforseconds(1.0f);
        if (!self) co_return;
        if (engine::MobileServices::SignIn().IsAuthenticated()) {
            // The cover stays up from here; OnLoadLoginPlatformBind takes it down when the reply
            // arrives.
            self->SendLoadLoginPlatformBind();
            co_return;
        }
    }
    // Without this the cover shown by Login would stay up with nothing left to hide it.
    engine::Log::Info("platform: game-service sign-in did not complete");
    UiUtil::SetNetworkLoading(false);
    UiUtil::SetSimpleMessage(kSignInFailed);
}

void PlatformManager::WithAuthCode(bool reAuthenticate, std::function<void(std::string)> send) {
    engine::IGameSignIn& signIn = engine::MobileServices::SignIn();
    // Empty means no code is held yet. If the service hands back an empty code, the field stays
    // empty and the next call takes this branch again. `reAuthenticate` has no effect here.
    if (_currentServerAuthcode.empty()) {
        _currentServerAuthcode = signIn.GetServerAuthCode();
        send(_currentServerAuthcode);
        return;
    }
    // Once a code is held, `send` is passed on to the service and the held code is left unchanged.
    // A bind that follows a failed lookup comes this way, since the lookup already took the first
    // code.
    signIn.GetAnotherServerAuthCode(reAuthenticate, std::move(send));
}

void PlatformManager::SendLoadLoginPlatformBind() {
    auto* request = InstancePoolManager::Instance().AddInstance<NetLoadLoginPlatformBind>();
    engine::Ref<PlatformManager> self(this);
    WithAuthCode(false, [self, request](std::string code) {
        request->Send(GOOGLEPLAY, std::move(code), engine::MobileServices::SignIn().UserId(),
                      [self](NetLoadLoginPlatformBind& reply) {
                          // OnLoadLoginPlatformBind returns the request to the pool itself, so the
                          // branch for a destroyed manager has to do that in its place.
                          if (self) self->OnLoadLoginPlatformBind(&reply);
                          else InstancePoolManager::Instance().RemoveInstance(&reply);
                      });
    });
}

void PlatformManager::SendBindLoginPlatform() {
    engine::Ref<PlatformManager> self(this);
    WithAuthCode(true, [self](std::string code) {
        // Taken from the pool only when the code has arrived, unlike the lookup request, which is
        // taken before the code is asked for.
        auto* request = InstancePoolManager::Instance().AddInstance<NetBindLoginPlatform>();
        request->Send(GOOGLEPLAY, std::move(code), engine::MobileServices::SignIn().UserId(),
                      [self](NetBindLoginPlatform& reply) {
                          if (self) self->OnBindLoginPlatform(&reply);
                          else InstancePoolManager::Instance().RemoveInstance(&reply);
                      });
    });
}

void PlatformManager::OnBindLoginPlatform(NetBindLoginPlatform* ev) { InstancePoolManager::Instance().RemoveInstance(ev); }

void PlatformManager::CompletePlatformBind(int32_t platformType) {
    UserManager::Instance().AddBindedPlatform(platformType);
    RefreshOptionWindow();
}

void PlatformManager::RefreshOptionWindow() {
    // The option window is refreshed in the main scene only; elsewhere a finished binding changes
    // just the stored account data.
    if (!PlatformScenes::Get().InMainScene()) return;
    // Only a popup already made: a binding that finishes elsewhere creates no window.
    auto* profile = dynamic_cast<UiLobbyProfilePopupWindow*>(UIManager::Instance().FindWindowUI("UiLobbyProfilePopupWindow"));
    if (UiProfileOptionWindow* option = profile ? profile->UiProfileOptionWindow() : nullptr) option->RefreshAccountBindType();
}

void PlatformManager::OnLoadLoginPlatformBind(NetLoadLoginPlatformBind* ev) {
    // Done before any branch, so every outcome of the reply takes down the cover that Login put
    // up.
    UiUtil::SetNetworkLoading(false);
    if (IsOk(ev->resultCode)) {
        // Copied out because the message callback below can run after `ev` has gone back to the
        // pool at the end of this method.
        const int64_t bindUid = ev->bindUid;
        const std::string pw = ev->guestPlatformId;
        PlatformScenes& scenes = PlatformScenes::Get();
        if (!UserManager::IsIssuedIdentity(bindUid, pw)) {
            engine::Log::Error("PlatformManager: the bound account of the reply is no usable account (uid " +
                               std::to_string(bindUid) + "); the stored account is kept");
        } else if (scenes.InTitleScene()) {
            // The title scene switches without asking. Elsewhere, with 7 as the current uid, a
            // bound uid of 42 brings up the question, while a bound uid of 7 only refreshes the
            // option window.
            UserManager::Instance().SetUid(bindUid);
            UserManager::Instance().SetPw(pw);
            scenes.EnterFromTitle(bindUid, pw);
        } else if (bindUid != UserManager::Instance().Uid) {
            UiUtil::SetMessage(
                "계정정보를 불러옵니다.\n현재 진행중인 게스트 계정은 삭제됩니다.", "경고",
                [bindUid, pw](bool ok) {
                    if (!ok) return;
                    // The stored account is replaced only after the player confirms, and before
                    // the title scene loads, because that scene logs in with the stored account.
                    UserManager::Instance().SetUid(bindUid);
                    UserManager::Instance().SetPw(pw);
                    PlatformScenes::Get().LoadTitleScene();
                },
                MessageWindowType::TwoButton, "확인", "취소");
        } else {
            RefreshOptionWindow();
        }
    } else if (UserManager::Instance().Uid != 0) {
        // A failed lookup with a current account leads to binding that account; uid 0 means there
        // is none yet, so a guest has to be created first.
        SendBindLoginPlatform();
    } else {
        _guestWait = CoroutineManager::Instance().StartRoutine(GuestWait(engine::Ref<PlatformManager>(this)));
    }
    InstancePoolManager::Instance().RemoveInstance(ev);
}

engine::Routine PlatformManager::GuestWait(engine::Ref<PlatformManager> self) {
    // "enter" without an account makes a guest account; its reply stores the account id and password.
    OnlineManager::Instance().SendEnter();
    const double start = engine::Time::RealtimeSinceStartup();
    while (true) {
        co_await CoroutineManager::Waitforendofframe;
        if (!self) co_return;
        // Tested before the time limit, so an account that arrives in the very frame the limit is
        // reached still gets bound.
        if (UserManager::Instance().Uid != 0) {
            self->SendBindLoginPlatform();
            co_return;
        }
        if (engine::Time::RealtimeSinceStartup() - start >= GuestWaitSeconds) break;
    }
    // A guest account that never arrives would otherwise keep this task polling for the rest of the run.
    engine::Log::Warning("platform: no guest account after the time limit; binding abandoned");
    UiUtil::SetSimpleMessage(kBindFailed);
}
