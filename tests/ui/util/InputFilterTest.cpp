// The input filter beside a text field: what it lets through.
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/InputField.h"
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

TEST(InputFilter, TheFieldBesideItRefusesWhatItFiltersAsItIsTyped) {
    engine::testing::TestDriver driver;
    engine::SceneObject* object = engine::SceneObject::Create("NameInput");
    auto* field = object->AddComponent<engine::InputField>();
    auto* filter = object->AddComponent<InputFilter>();
    ASSERT_EQ(filter->TextInputFilter(), field);
    filter->_filterType = StringFilter::STRING_FILTER_TYPE::NUMBER;
    field->ActivateInputField();
    field->AppendText("ab12가3");
    field->AppendText("\xF0\x9F\x98\x80"); // an emoji beyond the basic plane
    field->DeactivateInputField();
    EXPECT_EQ(field->Text(), "ab가");
    EXPECT_FALSE(filter->IsFiltering());
    // Text set by code passes no validation; the whole-text check still sees it.
    field->SetText("a1");
    EXPECT_TRUE(filter->IsFiltering());
}

TEST(InputFilter, WithoutAFieldNothingIsFiltering) {
    engine::testing::TestDriver driver;
    auto* filter = engine::SceneObject::Create("Alone")->AddComponent<InputFilter>();
    filter->_filterType = StringFilter::STRING_FILTER_TYPE::ALL;
    EXPECT_EQ(filter->TextInputFilter(), nullptr);
    EXPECT_FALSE(filter->IsFiltering());
}

} // namespace
