// MixCosts: the one way the costume mix sums the prices of its pairs, for what it shows, checks and charges.
#pragma once

#include <span>
#include <vector>

#include "data/values/Cost.h"

class MixPairData;

namespace MixCosts {

/// Adds `costs` into `sum` in order: an entry of the same reward type and table id takes the amount, else the cost
/// is appended. An amount of 0 counts as 1.
void Merge(std::vector<Cost>& sum, std::span<const Cost> costs);

/// The summed price of the pairs a mix sends: the complete pairs in order, up to the first that is not complete,
/// each at the CostumeMixCostTable row of its grade (a grade without a row costs nothing).
std::vector<Cost> OfSentPairs(std::span<MixPairData* const> pairs);

/// The same over every pair that has a grade, complete or not (what the pairs chosen so far would cost).
std::vector<Cost> OfPairs(std::span<MixPairData* const> pairs);

} // namespace MixCosts
