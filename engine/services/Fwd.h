// Forward declarations of the mobile-services kit.
#pragma once

namespace engine {
class IGameSignIn;
class IRewardedAds;
class ILocalNotifications;
class INativeAlert;
class IAddressOpener;
class MobileServices;
class DeviceInfo;
class ScreenRotation;
struct LocalNotificationContent;
struct PendingNotification;
} // namespace engine
