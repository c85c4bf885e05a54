// EconomyNotices: the silent base and the run's installed notices.
#include "online/EconomyNotices.h"

#include "engine/loop/Application.h"

namespace {
/// The notices of the current run, kept by the Application.
struct InstalledEconomyNotices {
    std::unique_ptr<EconomyNotices> installed;
    EconomyNotices silent;
};
} // namespace

void EconomyNotices::SetGachaResult(const std::vector<NetBagData>&, int32_t) {}
void EconomyNotices::ShowRewardPopup(const std::vector<Reward>&, bool) {}
void EconomyNotices::OnReceiveBuy(int32_t) {}
void EconomyNotices::CompleteBless() {}
void EconomyNotices::FailBless(bool) {}

EconomyNotices& EconomyNotices::Get() {
    InstalledEconomyNotices& notices = engine::ApplicationStore<InstalledEconomyNotices>();
    return notices.installed ? *notices.installed : notices.silent;
}

void EconomyNotices::Install(std::unique_ptr<EconomyNotices> notices) {
    engine::ApplicationStore<InstalledEconomyNotices>().installed = std::move(notices);
}
