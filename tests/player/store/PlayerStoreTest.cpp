// The live player store the player rules read: the facade from its creation until its object is destroyed.
#include "tests/support/PlayerFixture.h"

#include "player/store/PlayerStore.h"

namespace {

using PlayerStoreLife = PlayerFixture;

TEST_F(PlayerStoreLife, TheFacadeIsTheLiveStoreWhileItsObjectLives) {
    EXPECT_EQ(PlayerStore::Find(), nullptr) << "looking makes no store";
    UserManager::CreateInstance();
    UserManager& store = UserManager::Instance();
    EXPECT_EQ(PlayerStore::Find(), &store);
    EXPECT_EQ(&PlayerStore::Current(), &store);

    UserManager::DestroyInstance();
    driver.Frame();
    EXPECT_EQ(PlayerStore::Find(), nullptr) << "a destroyed store is found no more";
    UserManager::CreateInstance();
    UserManager& next = UserManager::Instance();
    EXPECT_EQ(PlayerStore::Find(), &next) << "the next store is the live one";
}

} // namespace
