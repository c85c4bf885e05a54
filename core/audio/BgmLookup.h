// BgmLookup: the music rows the sound manager plays by number, as the floor of the tables installs them.
#pragma once

#include <memory>
#include <optional>
#include <string>

/// The music of one row: the clip name under "Sounds/BGM/" and whether it loops.
struct BgmTrack {
    std::string name;
    bool loop = false;
};

/// The sound manager finds the music of a row number here. The table registry installs the lookup over its music
/// table when it is made; the base knows no row, so a run without tables plays no numbered music. The installed
/// lookup belongs to the current Application. Main thread only.
class BgmLookup {
public:
    virtual ~BgmLookup() = default;

    /// The music of row `idx`; nothing when there is no such row.
    virtual std::optional<BgmTrack> Find(int idx) const;

    /// The lookup installed in the current run, else one that knows no row.
    static const BgmLookup& Get();
    /// Installs `lookup` for the current run; nullptr goes back to knowing no row.
    static void Install(std::unique_ptr<BgmLookup> lookup);
};
