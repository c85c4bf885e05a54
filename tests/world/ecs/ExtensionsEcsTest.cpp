// Component-id lists compare element by element; the actor-state cast keeps its value.
#include <gtest/gtest.h>

#include <vector>

#include "world/ecs/ExtensionsEcs.h"

namespace {

using Ids = std::vector<EntityComponentIds>;

// Compares pairs of id lists from a table, then casts a number to the actor state and back. The
// table covers two empty lists, equal ones, different lengths with a shared start, and the same
// ids in swapped order.
TEST(ExtensionsEcs, ComponentIdListsAreEqualOnlyWithTheSameIdsInTheSameOrder) {
    const Ids stat{EntityComponentIds::Stat};
    const Ids empty;
    struct Case {
        Ids a, b;
        bool equal;
    };
    const Case cases[] = {
        {empty, empty, true},
        {stat, stat, true},
        {stat, empty, false},
        {Ids{EntityComponentIds::Stat, static_cast<EntityComponentIds>(1)}, Ids{EntityComponentIds::Stat}, false},
        {Ids{static_cast<EntityComponentIds>(1), EntityComponentIds::Stat},
         Ids{EntityComponentIds::Stat, static_cast<EntityComponentIds>(1)}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Extensions::Compare(cases[i].a, cases[i].b), cases[i].equal) << i;
        // The swapped call catches a comparison that looks only as far as the first list reaches.
        EXPECT_EQ(Extensions::Compare(cases[i].b, cases[i].a), cases[i].equal) << i;
    }
    EXPECT_EQ(static_cast<int32_t>(Extensions::ToActorState(77)), 77);
}

} // namespace
