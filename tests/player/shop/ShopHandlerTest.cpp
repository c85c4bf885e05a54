// Shop stock: which products a window offers, availability from bought counts, and rebuilds by day and stage.
#include <gtest/gtest.h>

#include "core/pool/InstancePoolManager.h"
#include "records/NetInfoRecords.h"
#include "player/shop/ShopData.h"
#include "player/shop/ShopHandler.h"
#include "tests/support/ProgressFixture.h"

namespace {

// Sample products: ITEM 1, 2 (stock 5, DAY), 3 (ALWAYS, stock 0), 4 (stock 3, WEEK), 5 (stock 1); PACKAGE 7 offered
// from stage 10 until stage 20; CHARACTER 8, 9, 10 for FIGHTER, HUNTER, MAGE.
class ShopHandlerTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        // The player's clock starts at 23:00 UTC on March 5, one hour before the day changes.
        StartPlayer(Utc(2024, 3, 1), Utc(2024, 3, 5, 23));
        ClearUpTo(15);
    }
    static void ClearUpTo(int stage) {
        auto& clears = UserManager::Instance().StageClearDatas;
        // Continues after the clears already there, so a second call adds only what is missing:
        // after 15, a call with 20 adds 16 to 20. This relies on the list holding stages 1 to n
        // without gaps.
        for (int id = static_cast<int>(clears.size()) + 1; id <= stage; ++id) {
            auto clear = std::make_unique<NetStageClearData>();
            clear->attr_idx = id;
            clears.push_back(std::move(clear));
        }
    }
    static std::vector<int> Ids(const ShopHandler& shop) {
        std::vector<int> ids;
        for (const auto& [id, data] : shop.GetDictionary()) ids.push_back(id);
        return ids;
    }
};

TEST_F(ShopHandlerTest, OffersByShopJobAndStageWindow) {
    ShopHandler package, character, item;
    package.InitilizeShopData(SHOP_TYPE::PACKAGE, JOB_TYPE::FIGHTER);
    character.InitilizeShopData(SHOP_TYPE::CHARACTER, JOB_TYPE::FIGHTER);
    item.InitilizeShopData(SHOP_TYPE::ITEM, JOB_TYPE::FIGHTER);
    EXPECT_EQ(Ids(package), (std::vector<int>{7}));
    EXPECT_EQ(Ids(character), (std::vector<int>{8}));
    EXPECT_EQ(Ids(item), (std::vector<int>{1, 2, 3, 4, 5}));

    // The upper stage is exclusive: 15 lies inside the window from 10 to 20, but 20 does not. The
    // day stays the same, so the stage change alone has to cause the rebuild.
    ClearUpTo(20);
    package.RefreshData();
    EXPECT_TRUE(Ids(package).empty()) << "stage 20 ends the package's window";
}

struct StockCase {
    // Product 4 has a stock of 3, so 2 bought leaves one and 3 sells it out. Product 3 has stock
    // 0, which means no limit, so even 9 bought leaves it available.
    int product;
    int bought;
    bool available;
};

class ShopStockTest : public ShopHandlerTest, public ::testing::WithParamInterface<StockCase> {};

TEST_P(ShopStockTest, AvailableWhileStockRemainsOrUnlimited) {
    ShopHandler item;
    item.InitilizeShopData(SHOP_TYPE::ITEM, JOB_TYPE::FIGHTER);
    // Lists one product only, as a pair of product id and bought count.
    const NetIntPairInfo counts[] = {{GetParam().product, GetParam().bought}};
    item.RefreshBuyCount(counts);
    EXPECT_EQ(item.GetDictionary().at(GetParam().product)->IsAvailable, GetParam().available);
}

INSTANTIATE_TEST_SUITE_P(Counts, ShopStockTest,
                         ::testing::Values(StockCase{4, 2, true}, StockCase{4, 3, false},
                                           StockCase{4, 4, false},  // bought beyond the stock: still sold out
                                           StockCase{3, 0, true}, StockCase{3, 9, true}, StockCase{5, 1, false}));

TEST_F(ShopHandlerTest, PurchasesAndRebuilds) {
    InstancePoolManager& pool = InstancePoolManager::Instance();
    // The pool is shared by the whole process, so the test compares against this starting count
    // rather than zero.
    const size_t usedBefore = pool.UsedCount<ShopData>();
    {
        // The inner scope destroys the handler before the last check, which is what returns its
        // entries.
        ShopHandler item;
        item.InitilizeShopData(SHOP_TYPE::ITEM, JOB_TYPE::FIGHTER);
        EXPECT_EQ(pool.UsedCount<ShopData>(), usedBefore + 5);
        // Product 5 has a stock of 1, so a single purchase sells it out.
        item.BuyProduct(5);
        item.BuyProduct(999); // not offered: nothing
        EXPECT_FALSE(item.GetDictionary().at(5)->IsAvailable);
        EXPECT_EQ(item.GetDictionary().at(5)->BuyCount, 1);

        item.RefreshData();
        EXPECT_EQ(item.GetDictionary().at(5)->BuyCount, 1) << "same day, same stage: unchanged";
        // From 23:00 on March 5 to 01:00 on March 6.
        Advance(2 * 3600);
        item.RefreshData();
        EXPECT_EQ(item.GetDictionary().at(5)->BuyCount, 0) << "a new UTC day rebuilds";
        EXPECT_TRUE(item.GetDictionary().at(5)->IsAvailable);
        // The stored time is the start of the new day, not the 01:00 at which the refresh ran.
        EXPECT_EQ(item.RefreshDateTime, Utc(2024, 3, 6));
        // Still five in use. Keeping the old entries through the rebuild would make it ten.
        EXPECT_EQ(pool.UsedCount<ShopData>(), usedBefore + 5) << "rebuilds give the old entries back";
    }
    EXPECT_EQ(pool.UsedCount<ShopData>(), usedBefore) << "a closed window gives its entries back";
}

} // namespace
