// CloseUp: dropping the entries of two lists kept index for index, in one pass that keeps the order of the rest.
#pragma once

#include <cstddef>
#include <vector>

/// Drops every index i for which `dropped(i)` holds from both `first` and `second` (as long as each other), moving
/// the rest down in order; how many are left.
template <class A, class B, class Dropped>
size_t CloseUpTogether(std::vector<A>& first, std::vector<B>& second, Dropped dropped) {
    size_t kept = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        if (dropped(i)) continue;
        first[kept] = first[i];
        second[kept] = second[i];
        ++kept;
    }
    first.resize(kept);
    second.resize(kept);
    return kept;
}
