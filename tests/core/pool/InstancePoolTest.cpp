// The plain-object pool: reuse order, Reuse calls, exact-type lists and refused returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pool/InstancePoolManager.h"
#include "engine/base/Log.h"
#include "engine/testing/TestDriver.h"

namespace {

// Types of their own per case: the pool lives for the whole process.
struct Plain : IPoolInstance {};
// Counts the Reuse calls, which tells a recycled object from a new one.
struct Resettable : ReusePoolInstance {
    int reuses = 0;
    void Reuse() override { ++reuses; }
};
struct OrderProbe : IPoolInstance {};
struct DoubleReturn : IPoolInstance {};
struct Base : IPoolInstance {};
// Lets a case return an object through a base pointer whose static type differs from the object's
// own.
struct Derived : Base {};
struct NeverHandedOut : IPoolInstance {};

class InstancePoolTest : public ::testing::Test {
protected:
    engine::testing::TestDriver driver;

protected:
    // Refused returns show up as Error lines, so those are collected and other types ignored. The
    // handler captures this and has to be removed before the fixture is gone.
    void SetUp() override {
        hook = engine::Log::AddHandler([this](std::string_view m, std::string_view, engine::LogType t) {
            if (t == engine::LogType::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override { engine::Log::RemoveHandler(hook); }
    InstancePoolManager& pool = InstancePoolManager::Instance();
    int hook = 0;
    std::vector<std::string> errors;
};

TEST_F(InstancePoolTest, ReturnedObjectComesBackWithOneReuse) {
    Resettable* first = pool.AddInstance<Resettable>();
    EXPECT_EQ(first->reuses, 0) << "a new object is not reused";
    pool.RemoveInstance(first);
    Resettable* again = pool.AddInstance<Resettable>();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->reuses, 1);
    pool.RemoveInstance(again);
}

// The free list works as a queue: a went back first and comes out first. A stack would hand out b.
TEST_F(InstancePoolTest, FreeObjectsCirculateInReturnOrder) {
    OrderProbe* a = pool.AddInstance<OrderProbe>();
    OrderProbe* b = pool.AddInstance<OrderProbe>();
    EXPECT_NE(a, b) << "two hand-outs without a return are two objects";
    pool.RemoveInstance(a);
    pool.RemoveInstance(b);
    EXPECT_EQ(pool.AddInstance<OrderProbe>(), a);
    EXPECT_EQ(pool.AddInstance<OrderProbe>(), b);
    EXPECT_EQ(pool.UsedCount<OrderProbe>(), 2u);
}

TEST_F(InstancePoolTest, NullReturnChangesNothing) {
    pool.RemoveInstance(nullptr);
    EXPECT_TRUE(errors.empty());
}

// Were the second return accepted, a would stand in the free list twice and the two requests below
// would both get it.
TEST_F(InstancePoolTest, DoubleReturnIsRefusedSoTheObjectIsNotHandedOutTwice) {
    DoubleReturn* a = pool.AddInstance<DoubleReturn>();
    pool.RemoveInstance(a);
    pool.RemoveInstance(a);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(pool.FreeCount<DoubleReturn>(), 1u);
    DoubleReturn* first = pool.AddInstance<DoubleReturn>();
    DoubleReturn* second = pool.AddInstance<DoubleReturn>();
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
}

// The return goes through a Base pointer, yet the object lands in the Derived list. In the Base
// list it would be handed to the next caller asking for a plain Base.
TEST_F(InstancePoolTest, ObjectsGoToTheListsOfTheirOwnType) {
    Derived* d = pool.AddInstance<Derived>();
    pool.RemoveInstance(static_cast<Base*>(d));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(pool.FreeCount<Derived>(), 1u);
    EXPECT_EQ(pool.FreeCount<Base>(), 0u);
    EXPECT_NE(static_cast<Base*>(pool.AddInstance<Base>()), static_cast<Base*>(d));
}

// The object lives on the stack, so a pool that kept its pointer would hold a dangling one after
// this case.
TEST_F(InstancePoolTest, ReturningATypeNeverHandedOutIsAnError) {
    NeverHandedOut stranger;
    pool.RemoveInstance(&stranger);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(pool.FreeCount<NeverHandedOut>(), 0u);
}

} // namespace
