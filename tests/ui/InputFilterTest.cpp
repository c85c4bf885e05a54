// The input filter beside a text field: what it lets through.
#include <gtest/gtest.h>

#include "engine/testing/TestDriver.h"
#include "player/filter/StringFilter.h"
#include "ui/util/InputFilter.h"

namespace {

TEST(InputFilter, PassesCharactersTheFilterAllows) {
    engine::testing::TestDriver driver;
    InputFilter filter;
    filter._filterType = StringFilter::STRING_FILTER_TYPE::NONE;
    EXPECT_EQ(filter.OnValidateInput("", 0, u'가'), u'가');
    EXPECT_FALSE(filter.IsFiltering());
}

} // namespace
