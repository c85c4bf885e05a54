// PlayerStore: the parts of the player store, as the player rules read and change them; UserManager, the store's
// facade, is the one store there is.
#pragma once

#include <vector>

#include "data/values/Reward.h"
#include "player/store/PlayerAccount.h"
#include "player/store/PlayerBags.h"
#include "player/store/PlayerBattleInputs.h"
#include "player/store/PlayerLoadout.h"
#include "player/store/PlayerSaves.h"
#include "player/store/PlayerSnapshot.h"
#include "player/store/PlayerStatSheet.h"
#include "player/store/PlayerTypes.h"
#include "player/store/PlayerWallet.h"

/// Made only as the base of UserManager; the parts are wired to each other here. The live store is the facade's one
/// instance, so finding it is defined with the facade (player/UserManager.cpp). Main thread only.
class PlayerStore : public PlayerAccount,
                    public PlayerSnapshot,
                    public PlayerStatSheet,
                    public PlayerLoadout,
                    public PlayerBags,
                    public PlayerWallet,
                    public PlayerSaves,
                    public PlayerBattleInputs {
public:
    PlayerStore(const PlayerStore&) = delete;
    PlayerStore& operator=(const PlayerStore&) = delete;

    /// The live store of the current run, or null (never makes one).
    static PlayerStore* Find();
    /// The live store (UserManager::Instance(): made at the title's consent, or by a test's fixture).
    static PlayerStore& Current();

    /// Grants rewards as the store does for every source of rewards: currencies, bags, collections, experience.
    virtual void AddRewards(REWARD_EVENT_TYPE rewardEventType, const std::vector<Reward>& rewards) = 0;

protected:
    PlayerStore();
    virtual ~PlayerStore();
};
