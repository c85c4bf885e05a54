// MobileServices: the process-wide providers of sign-in, adverts, notifications, alerts and the address opener.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/services/Fwd.h"

namespace engine {

/// Each provider is made on first use with its desktop default, or set (tests set doubles). Main thread only.
class MobileServices {
public:
    /// File the desktop notification provider keeps its schedule in.
    static constexpr const char* NotificationFileName = "local_notifications.json";

    static IGameSignIn& SignIn();
    static IRewardedAds& Ads();
    static ILocalNotifications& Notifications();
    static INativeAlert& Alert();
    static IAddressOpener& Addresses();

    static void SetSignIn(std::unique_ptr<IGameSignIn> provider);
    static void SetAds(std::unique_ptr<IRewardedAds> provider);
    static void SetNotifications(std::unique_ptr<ILocalNotifications> provider);
    static void SetAlert(std::unique_ptr<INativeAlert> provider);
    static void SetAddresses(std::unique_ptr<IAddressOpener> provider);
    /// Drops every provider; the next use makes the desktop defaults again (notifications in the persistent folder).
    static void Reset();
};

} // namespace engine
