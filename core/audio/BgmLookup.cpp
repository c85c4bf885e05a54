// BgmLookup: the installed music lookup of the run, and the one that knows no row.
#include "core/audio/BgmLookup.h"

#include "engine/loop/Application.h"

namespace {
/// The music lookup of the current run, kept by the Application.
struct InstalledBgmLookup {
    std::unique_ptr<BgmLookup> installed;
    BgmLookup none;
};
} // namespace

std::optional<BgmTrack> BgmLookup::Find(int) const { return std::nullopt; }

const BgmLookup& BgmLookup::Get() {
    const InstalledBgmLookup& lookup = engine::ApplicationStore<InstalledBgmLookup>();
    return lookup.installed ? *lookup.installed : lookup.none;
}

void BgmLookup::Install(std::unique_ptr<BgmLookup> lookup) {
    engine::ApplicationStore<InstalledBgmLookup>().installed = std::move(lookup);
}
