// PlayerStore: the parts wired to each other.
#include "player/store/PlayerStore.h"

PlayerStore::PlayerStore()
    : PlayerSnapshot(*this, *this),
      PlayerLoadout(*this, *this, *this, *this),
      PlayerBags(*this, *this, *this),
      PlayerWallet(*this, *this),
      PlayerSaves(*this, *this, *this, *this) {}

PlayerStore::~PlayerStore() = default;
