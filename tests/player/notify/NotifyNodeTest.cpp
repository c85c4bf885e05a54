// Red-dot badge tree: child keys, the pre-order walk and the pooled badge count.
#include <gtest/gtest.h>

#include <vector>

#include "core/pool/InstancePoolManager.h"
#include "engine/testing/TestDriver.h"
#include "player/notify/NotifyData.h"
#include "player/notify/NotifyNode.h"

namespace {

using T = UI_NOTIFICATION_TYPE;

// Children are unique by key, and both AddChild overloads return null for a key already present.
// They differ in linking: the overload taking a key sets Parent, the one taking a node leaves it
// to the caller.
TEST(NotifyNode, AddingAKeyTwiceKeepsTheFirstChild) {
    NotifyNode root(T::MAIN_TAB_TOWN);
    auto first = root.AddChild(T::TOWN_GACHA);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Parent, &root);
    EXPECT_EQ(root.AddChild(T::TOWN_GACHA), nullptr);
    // This is a different object with the same key, so its refusal shows that the key is compared
    // and not the address.
    auto other = std::make_shared<NotifyNode>(T::TOWN_GACHA);
    EXPECT_EQ(root.AddChild(other), nullptr);
    ASSERT_EQ(root.Children.size(), 1u);
    EXPECT_EQ(root.Children[0].second, first);

    auto shop = std::make_shared<NotifyNode>(T::TOWN_SHOP);
    EXPECT_EQ(root.AddChild(shop), shop);
    EXPECT_EQ(shop->Parent, nullptr) << "the caller links the parent";
    EXPECT_TRUE(root.RemoveChild(*shop));
    EXPECT_FALSE(root.RemoveChild(*shop));
    EXPECT_EQ(root.FindChild(T::TOWN_SHOP), nullptr);
}

// The callback runs on the node itself first, then on each child's whole subtree in the order the
// children were added. A leaf therefore gets exactly one call.
TEST(NotifyNode, TraverseVisitsParentsBeforeChildren) {
    NotifyNode leaf(T::QUEST_TAB_DAILY);
    int calls = 0;
    leaf.Traverse([&](NotifyNode&) { ++calls; });
    EXPECT_EQ(calls, 1);

    NotifyNode root(T::MAIN_TAB_TOWN);
    // AddChild returns the new child, so the chained call adds a grandchild. The chain relies on
    // the key being new, because a duplicate would return null.
    root.AddChild(T::TOWN_GACHA)->AddChild(T::TOWN_GATCHA_TAB_COSTUME);
    root.AddChild(T::TOWN_COSTUME)->AddChild(T::TOWN_COSTUME_TAB_MIX);
    std::vector<T> order;
    root.Traverse([&](NotifyNode& n) { order.push_back(n.Key); });
    EXPECT_EQ(order, (std::vector<T>{T::MAIN_TAB_TOWN, T::TOWN_GACHA, T::TOWN_GATCHA_TAB_COSTUME, T::TOWN_COSTUME,
                                     T::TOWN_COSTUME_TAB_MIX}));
}

TEST(NotifyData, ComesBackFromThePoolCleared) {
    engine::testing::TestDriver driver;
    InstancePoolManager& pool = InstancePoolManager::Instance();
    NotifyData* data = pool.AddInstance<NotifyData>();
    data->Count = 4;
    data->IsChange = true;
    data->IsRefreshed = true;
    // After this the object belongs to the pool again and data must not be used. All three fields
    // were set away from their defaults so that a missed one shows up on the next AddInstance.
    pool.RemoveInstance(data);
    NotifyData* again = pool.AddInstance<NotifyData>();
    EXPECT_EQ(again->Count, 0);
    EXPECT_FALSE(again->IsChange);
    EXPECT_FALSE(again->IsRefreshed);
    pool.RemoveInstance(again);
}

} // namespace
