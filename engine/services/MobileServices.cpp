// Provider holder with the desktop defaults.
#include "engine/services/MobileServices.h"

#include "engine/loop/Application.h"
#include "engine/services/AddressOpener.h"
#include "engine/services/GameSignIn.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/NativeAlert.h"
#include "engine/services/RewardedAds.h"
#include "engine/storage/DataFolders.h"

namespace engine {

namespace {
/// The providers of one run, kept by the Application.
struct Providers {
    // A null pointer in any of these means the provider has not been made yet.
    std::unique_ptr<IGameSignIn> signIn;
    std::unique_ptr<IRewardedAds> ads;
    std::unique_ptr<ILocalNotifications> notifications;
    std::unique_ptr<INativeAlert> alert;
    std::unique_ptr<IAddressOpener> addresses;
};
Providers& P() { return ApplicationStore<Providers>(); }
} // namespace

IGameSignIn& MobileServices::SignIn() {
    // The returned reference lasts until SetSignIn or Reset replaces the provider, so fetch it
    // again after either instead of keeping it.
    if (!P().signIn) P().signIn = std::make_unique<DesktopGameSignIn>();
    return *P().signIn;
}

IRewardedAds& MobileServices::Ads() {
    // The default starts uninitialised, so no advert is ready until the caller runs Initialize on
    // it.
    if (!P().ads) P().ads = std::make_unique<DesktopRewardedAds>();
    return *P().ads;
}

ILocalNotifications& MobileServices::Notifications() {
    // The folder is read once, when the provider is made. Set the DataFolders paths before the
    // first use; changing them later does not move the schedule until the provider is made anew.
    if (!P().notifications)
        P().notifications = std::make_unique<FileLocalNotifications>(DataFolders::Persistent() / NotificationFileName);
    return *P().notifications;
}

INativeAlert& MobileServices::Alert() {
    if (!P().alert) P().alert = std::make_unique<LogNativeAlert>();
    return *P().alert;
}

IAddressOpener& MobileServices::Addresses() {
    if (!P().addresses) P().addresses = std::make_unique<DesktopAddressOpener>();
    return *P().addresses;
}

// The old provider is destroyed together with the listeners on its events, so they must be added
// again to the new one. Passing null makes the next SignIn create the desktop default.
void MobileServices::SetSignIn(std::unique_ptr<IGameSignIn> provider) { P().signIn = std::move(provider); }
void MobileServices::SetAds(std::unique_ptr<IRewardedAds> provider) { P().ads = std::move(provider); }
void MobileServices::SetNotifications(std::unique_ptr<ILocalNotifications> provider) {
    P().notifications = std::move(provider);
}
void MobileServices::SetAlert(std::unique_ptr<INativeAlert> provider) { P().alert = std::move(provider); }

void MobileServices::SetAddresses(std::unique_ptr<IAddressOpener> provider) { P().addresses = std::move(provider); }

// Only the objects go: a schedule file stays on disk, and a new file provider for the same path
// loads it again.
void MobileServices::Reset() { P() = Providers{}; }

} // namespace engine
