// Scriptable doubles of the services kit for tests: each records its calls and answers as the test scripts it.
#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/GameSignIn.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/NativeAlert.h"
#include "engine/services/AddressOpener.h"
#include "engine/services/RewardedAds.h"

namespace engine::testing {

/// Sign-in that succeeds after a scripted number of checks and hands out scripted codes.
class ScriptedGameSignIn final : public IGameSignIn {
public:
    /// IsAuthenticated answers true from this check on (1 = the first); < 1 never.
    int signedInFromCheck = 1;
    std::string userId = "player-1";
    /// Codes handed out in order by both code calls; "code-N" once they run out.
    std::deque<std::string> codes;
    /// When set, GetAnotherServerAuthCode keeps its callback until DeliverAnotherCode().
    bool deferAnotherCode = false;

    // What was called.
    int initializeCalls = 0;
    mutable int authChecks = 0;
    int serverAuthCodeCalls = 0;
    int anotherCodeCalls = 0;
    bool lastReAuthenticate = false;

    void Initialize() override { ++initializeCalls; }
    bool IsAuthenticated() const override {
        ++authChecks;
        return signedInFromCheck >= 1 && authChecks >= signedInFromCheck;
    }
    std::string UserId() const override { return userId; }
    std::string GetServerAuthCode() override {
        ++serverAuthCodeCalls;
        return NextCode();
    }
    void GetAnotherServerAuthCode(bool reAuthenticate, std::function<void(std::string)> callback) override {
        ++anotherCodeCalls;
        lastReAuthenticate = reAuthenticate;
        if (deferAnotherCode) {
            _pendingCallback = std::move(callback);
            return;
        }
        if (callback) callback(NextCode());
    }
    /// Answers a deferred fresh-code request; false when none waits.
    bool DeliverAnotherCode() {
        if (!_pendingCallback) return false;
        auto cb = std::move(_pendingCallback);
        _pendingCallback = nullptr;
        cb(NextCode());
        return true;
    }
    void RaiseSignIn(bool succeeded) { _events.Raise(succeeded); }

private:
    std::string NextCode() {
        if (codes.empty()) return "code-" + std::to_string(++_made);
        std::string c = codes.front();
        codes.pop_front();
        return c;
    }
    std::function<void(std::string)> _pendingCallback;
    int _made = 0;
};

/// Adverts whose readiness is scripted per placement and whose outcome the test raises.
class ScriptedRewardedAds final : public IRewardedAds {
public:
    /// Whether Initialize makes the service report itself initialised at once.
    bool initializeCompletes = true;
    bool initialized = false;
    /// Placements with an advert ready.
    std::set<std::string, std::less<>> ready;
    /// Every call in order: "init", "create:<p>", "load:<p>", "show:<p>".
    std::vector<std::string> calls;

    void Initialize() override {
        calls.push_back("init");
        if (initializeCompletes) initialized = true;
    }
    bool IsInitialized() const override { return initialized; }
    void CreatePlacement(std::string_view p) override { calls.push_back("create:" + std::string(p)); }
    bool IsRewardedReady(std::string_view p) const override { return ready.contains(p); }
    void LoadRewarded(std::string_view p) override { calls.push_back("load:" + std::string(p)); }
    void ShowRewarded(std::string_view p) override { calls.push_back("show:" + std::string(p)); }
    void FireCompleted(std::string_view p) { _completed.Raise(p); }
    void FireSkipped(std::string_view p) { _skipped.Raise(p); }
    int Count(std::string_view call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }
};

/// An in-memory schedule; the pending list may be answered later, as platforms answer it.
class MemoryLocalNotifications final : public ILocalNotifications {
public:
    std::vector<PendingNotification> pending;
    /// When set, GetPending keeps its callbacks until AnswerPending().
    bool deferPending = false;
    int initializeCalls = 0;
    std::vector<std::string> cancelled;

    void Initialize() override { ++initializeCalls; }
    void GetPending(std::function<void(std::vector<PendingNotification>)> callback) override {
        if (deferPending) {
            _waiting.push_back(std::move(callback));
            return;
        }
        if (callback) callback(pending);
    }
    /// Answers every waiting GetPending with the schedule as it is now; returns how many were answered.
    int AnswerPending() {
        auto waiting = std::move(_waiting);
        _waiting.clear();
        for (auto& cb : waiting)
            if (cb) cb(pending);
        return static_cast<int>(waiting.size());
    }
    void Cancel(std::string_view id) override {
        cancelled.emplace_back(id);
        std::erase_if(pending, [&](const PendingNotification& p) { return p.id == id; });
    }
    std::string Schedule(const LocalNotificationContent& content, int64_t fireAtLocalSeconds) override {
        PendingNotification p{"n" + std::to_string(++_made), content, fireAtLocalSeconds};
        pending.push_back(p);
        return p.id;
    }

private:
    std::vector<std::function<void(std::vector<PendingNotification>)>> _waiting;
    int _made = 0;
};

/// Records alerts and dismisses them at once.
class RecordingNativeAlert final : public INativeAlert {
public:
    struct Shown {
        std::string title;
        std::string message;
    };
    std::vector<Shown> shown;
    void Show(std::string_view title, std::string_view message, std::function<void()> onClose = {}) override {
        shown.push_back({std::string(title), std::string(message)});
        if (onClose) onClose();
    }
};

/// Records the addresses handed to the browser, checked as the desktop provider checks them.
class RecordingAddressOpener final : public IAddressOpener {
public:
    std::vector<std::string> opened;
    bool Open(std::string_view address) override {
        if (!IsOpenableAddress(address)) return false;
        opened.emplace_back(address);
        return true;
    }
};

} // namespace engine::testing
