// EconomyNotices: what the economy's reply handlers show (draw results, reward popups, the shop and bless
// screens' answers), as calls the screens implement.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/values/Reward.h"
#include "records/NetBagData.h"

/// The facade's economy handlers call these at the moment they show something; the screens (ui/) implement them
/// and the shell installs them at start-up. The base does nothing, so the handlers run without screens. The
/// installed notices belong to the current Application. Main thread only.
class EconomyNotices {
public:
    virtual ~EconomyNotices() = default;

    /// The gacha window plays the reveal of the drawn equipment and costumes of banner `gachaIdx`, in draw order.
    virtual void SetGachaResult(const std::vector<NetBagData>& results, int32_t gachaIdx);
    /// Fills the reward popup with `rewards` (equal ones merged when `merge`) and queues it as an event popup.
    virtual void ShowRewardPopup(const std::vector<Reward>& rewards, bool merge);
    /// The shop window learns that product `shopProductIdx` was bought.
    virtual void OnReceiveBuy(int32_t shopProductIdx);
    /// The bless screen of the town enchant window ends its blessing.
    virtual void CompleteBless();
    /// The bless screen learns that its blessing failed. `refused`: the request never reached the server or the
    /// server refused it, so nothing was taken there and the scroll taken at sending goes back to the player;
    /// otherwise (a lost connection, a time-out) the next full player data says what happened.
    virtual void FailBless(bool refused);

    /// The notices installed in the current run, else ones that do nothing.
    static EconomyNotices& Get();
    /// Installs `notices` for the current run; nullptr goes back to doing nothing.
    static void Install(std::unique_ptr<EconomyNotices> notices);
};
