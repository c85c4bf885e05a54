// The fixed and the dynamic tab bars: template numbers, click reporting, styling, spawning and clearing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/WindowTemplate.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "tests/support/UiTestSupport.h"
#include "ui/framework/BaseDynamicMenuSlot.h"
#include "ui/framework/UiBaseDynamicMenuTab.h"
#include "ui/framework/UiBaseMenuTab.h"

using namespace ui_test;

namespace {

/// A slot kind like the market's: shows the title and keeps the value.
class TestMenuSlot : public BaseDynamicMenuSlot {
public:
    // Fills the slot when the bar adds it. The label is searched for inside this slot's own tree,
    // and a template without a "textTitle" node still keeps both values. A node of that name must
    // carry a Label, because the component is used without a check.
    void SetData(std::string_view text, int functionValue) override {
        title = std::string(text);
        value = functionValue;
        if (auto* label = engine::FindNamedDescendant(Owner(), "textTitle")) label->GetComponent<engine::Label>()->SetText(title);
    }
    std::string title;
    // Differs from the values the tests pass in (10 to 40), so a slot that was never filled shows
    // up in the comparisons.
    int value = -1;
};

// Both text colours of the "UiBaseMenuTab" template. The content test compares them with the bar's
// own fields, and the style test then expects them on the tab captions.
const engine::Color kEnableText{0.62f, 0.62f, 0.66f, 1};
const engine::Color kActiveText{1, 0.86f, 0.55f, 1};

// Shared ground for both kinds of bar: registers the component kinds, caches the fixture
// templates, and offers helpers to build a bar, reach its nodes by name and record its clicks.
class MenuTabTest : public UiTest {
protected:
    // The base set-up comes first, then the component kinds, then the fixture templates that use
    // them. All of it has to be in place before a test calls Build.
    void SetUp() override {
        UiTest::SetUp();
        RegisterUiComponentKinds();
        RegisterSettingsKind<TestMenuSlot>("TestMenuSlot");
        for (const char* name : {"TestMenuSlot", "TestNotASlot", "TestMenuTabPlain", "TestMenuTabBroken"})
            CacheFixtureTemplate(name);
        // Gives sprites a size by the end of their name, so that no image files are needed and a
        // resize can be seen: "icon_tab_0_on" is 72 x 72, "icon_tab_0_off" is 64 x 64. Names with
        // another ending, such as "tab_active", have no known size.
        engine::Image::SetSpriteSizeResolver([](std::string_view sprite) -> std::optional<engine::Vector2> {
            if (sprite.ends_with("_on")) return engine::Vector2{72, 72};
            if (sprite.ends_with("_off")) return engine::Vector2{64, 64};
            return std::nullopt;
        });
    }
    void TearDown() override {
        // The resolver is set on the Image class and not on one object, so it would stay in force
        // for later tests unless it is replaced by an empty one here.
        engine::Image::SetSpriteSizeResolver({});
        UiTest::TearDown();
    }

    /// Builds a template by name; the next frame runs the start hooks.
    engine::SceneObject* Build(const std::string& name) {
        // A name that cannot be loaded yields null instead of a root. Tests that go on without
        // checking the result rely on their template being present.
        UIManager::TemplatePtr tmpl = Registry().LoadWindowUI(name);
        if (!tmpl) return nullptr;
        engine::SceneObject* root = engine::InstantiateTemplate(*tmpl, nullptr);
        driver.Frame();
        return root;
    }
    template <class T>
    T* Node(engine::SceneObject* root, std::string_view name) {
        // Null means either that no node below the root has this name or that the node lacks the
        // component.
        engine::SceneObject* node = engine::FindNamedDescendant(*root, name);
        return node ? node->GetComponent<T>() : nullptr;
    }
    /// Records every EventOnClickTab.
    template <class Bar>
    std::vector<int>& Listen(Bar& bar) {
        // Call it once per bar: a second listener would record each report twice. All bars
        // listened to in a test write into the same list, in the order of their reports.
        bar.EventOnClickTab.AddListener([this](int i) { raised.push_back(i); });
        return raised;
    }
    // Indices from a fixed bar, or slot values from a dynamic one, in the order they were
    // reported.
    std::vector<int> raised;
};

// ---- fixed bar ----

TEST_F(MenuTabTest, ContentBarHasFourTabsOfTheAuthoredSizeAndColours) {
    engine::SceneObject* root = Build("UiBaseMenuTab");
    ASSERT_NE(root, nullptr);
    auto* bar = root->GetComponent<UiBaseMenuTab>();
    ASSERT_NE(bar, nullptr);
    // The text after << is evaluated only when the check fails, so front() is not reached while
    // the list is empty.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(bar->TabCount(), 4u);
    // -1 stands for no selection: building the bar and running its start hooks selects nothing.
    EXPECT_EQ(bar->CurrentTabIndex(), -1);
    EXPECT_EQ(bar->_colorEnableText, kEnableText);
    EXPECT_EQ(bar->_colorActiveText, kActiveText);
    EXPECT_FLOAT_EQ(root->GetComponent<engine::HorizontalLayoutGroup>()->Spacing(), 8);
    // The lists run parallel to the buttons. Icons and selection marks are lists of lists, one
    // inner list per tab, and here each inner list holds a single entry.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* element = bar->TabButton(i)->Owner().GetComponent<engine::LayoutElement>();
        ASSERT_NE(element, nullptr);
        EXPECT_FLOAT_EQ(element->PreferredWidth(), 240);
        EXPECT_FLOAT_EQ(element->PreferredHeight(), 110);
        EXPECT_EQ(bar->_imageTabIcons[i].Array.size(), 1u);
        EXPECT_EQ(bar->_objectTabSelected[i].Array.size(), 1u);
    }
}

// One press on a fixed bar: the selection before it, the tab pressed and whether a report is
// expected.
struct ClickCase {
    const char* name;
    int selectedBefore; // -1: SetMenuTab never called
    int clicked;
    bool raises;
};

// Joins the bar fixture with the case parameter, so the plain tests of MenuTabTest are not run
// once per case.
class FixedBarClickTest : public MenuTabTest, public ::testing::WithParamInterface<ClickCase> {};

// Pressing a fixed tab only reports it; the selection changes when someone calls SetMenuTab. With
// tab 2 selected, pressing 1 records {1} and the index stays 2, while pressing 2 records nothing.
TEST_P(FixedBarClickTest, ReportsOtherTabsButNeverSelectsItself) {
    const ClickCase& c = GetParam();
    engine::SceneObject* root = Build("UiBaseMenuTab");
    auto* bar = root->GetComponent<UiBaseMenuTab>();
    // Left out for -1, so that the bar is tested in the state it has right after building.
    if (c.selectedBefore >= 0) bar->SetMenuTab(c.selectedBefore);
    // Listening starts after the selection is made, so whatever is recorded comes from the press.
    Listen(*bar);
    bar->TabButton(static_cast<size_t>(c.clicked))->Press();
    EXPECT_EQ(raised, c.raises ? std::vector<int>{c.clicked} : std::vector<int>{});
    EXPECT_EQ(bar->CurrentTabIndex(), c.selectedBefore);
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(Clicks, FixedBarClickTest,
                         ::testing::Values(ClickCase{"FirstTabBeforeAnySelection", -1, 0, true},
                                           ClickCase{"AnotherTab", 2, 1, true},
                                           ClickCase{"TheSelectedTab", 2, 2, false},
                                           ClickCase{"LastTab", 0, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is the index given to SetMenuTab, which may lie outside the four tabs.
class FixedBarStyleTest : public MenuTabTest, public ::testing::WithParamInterface<int> {};

TEST_P(FixedBarStyleTest, OnlyTheSelectedTabLooksSelected) {
    const int selected = GetParam();
    engine::SceneObject* root = Build("UiBaseMenuTab");
    auto* bar = root->GetComponent<UiBaseMenuTab>();
    bar->SetMenuTab(1); // a previous selection, so that every tab has to be restyled
    bar->SetMenuTab(selected);
    EXPECT_EQ(bar->CurrentTabIndex(), selected);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const bool on = i == selected;
        const std::string n = std::to_string(i);
        // The backgrounds share one pair of sprites, while each icon has a pair of its own. With 3
        // selected, tab 3 shows "icon_tab_3_on" at width 72 and tab 0 shows "icon_tab_0_off" at
        // width 64.
        EXPECT_EQ(Node<engine::Image>(root, "tab" + n)->Sprite(), on ? "tab_active" : "tab_enable");
        auto* icon = Node<engine::Image>(root, "iconTab" + n);
        EXPECT_EQ(icon->Sprite(), "icon_tab_" + n + (on ? "_on" : "_off"));
        EXPECT_FLOAT_EQ(icon->GetRectTransform()->SizeDelta().x, on ? 72 : 64) << "resized to the sprite";
        EXPECT_EQ(Node<engine::Label>(root, "textTab" + n)->GetColor(), on ? kActiveText : kEnableText);
        EXPECT_EQ(engine::FindNamedDescendant(*root, "selectedTab" + n)->ActiveSelf(), on);
    }
}

// 4 and -1 are outside the buttons: every tab is styled as not selected, and the index is still stored.
INSTANTIATE_TEST_SUITE_P(Indices, FixedBarStyleTest, ::testing::Values(0, 3, 4, -1));

// This bar swaps only its backgrounds, with a separate sprite pair for each tab. The tint of the
// images and the colour of the caption must stay as they were authored, whichever tab is selected.
TEST_F(MenuTabTest, BarWithOnlyBackgroundsChangesOnlyTheBackgroundSprites) {
    engine::SceneObject* root = Build("TestMenuTabPlain");
    auto* bar = root->GetComponent<UiBaseMenuTab>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
    bar->SetMenuTab(1);
    EXPECT_EQ(Node<engine::Image>(root, "a")->Sprite(), "off_a");
    EXPECT_EQ(Node<engine::Image>(root, "b")->Sprite(), "on_b");
    EXPECT_EQ(Node<engine::Image>(root, "c")->Sprite(), "off_c");
    for (const char* name : {"a", "b", "c"}) EXPECT_EQ(Node<engine::Image>(root, name)->GetColor(), (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(Node<engine::Label>(root, "captionA")->GetColor(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

// Faulty lists are logged when the bar is built, and the bar still works with the entries it has.
// Selecting a tab then skips any sprite whose index lies past the end of its list.
TEST_F(MenuTabTest, AuthoringSlipsAreReportedAndShortListsAreSkipped) {
    engine::SceneObject* root = Build("TestMenuTabBroken");
    auto* bar = root->GetComponent<UiBaseMenuTab>();
    ASSERT_NE(bar, nullptr);
    auto reported = [&](const std::string& what) {
        // Both parts must stand in the same message, so that the report also names the template to
        // correct.
        for (const auto& e : errors)
            if (e.find("TestMenuTabBroken") != std::string::npos && e.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(reported("\"spriteEnables\" has 1 entries for 3 tabs"));
    EXPECT_TRUE(reported("\"spriteActives\" has 2 entries for 3 tabs"));
    EXPECT_TRUE(reported("node \"noSuchCaption\" does not exist"));
    EXPECT_TRUE(reported("\"objectTabSelected\" must be a list of lists"));
    // With one normal and two active sprites for three tabs, selecting 1 gives a "off_a" and b
    // "on_b". Selecting 2 finds no normal sprite for b, which keeps "on_b", and no active sprite
    // for c, which stays as it was.
    for (int t : {0, 1, 2}) bar->SetMenuTab(t);
    EXPECT_EQ(Node<engine::Image>(root, "a")->Sprite(), "off_a");
    EXPECT_EQ(Node<engine::Image>(root, "b")->Sprite(), "on_b") << "kept from when it was selected";
    EXPECT_EQ(Node<engine::Image>(root, "c")->Sprite(), "") << "no sprite authored for the third tab";
    EXPECT_EQ(Node<engine::Label>(root, "captionA")->GetColor(), engine::Color::White());
}

// Both copies contain nodes of the same names under one window. Each bar has to look up its nodes
// in its own subtree, or both would end up with the buttons of the first copy.
TEST_F(MenuTabTest, TwoBarsInOneTreeBindTheirOwnNodes) {
    engine::SceneObject* window = engine::SceneObject::Create("window");
    UIManager::TemplatePtr tmpl = Registry().LoadWindowUI("UiBaseMenuTab");
    engine::SceneObject* first = engine::InstantiateTemplate(*tmpl, window);
    engine::SceneObject* second = engine::InstantiateTemplate(*tmpl, window);
    driver.Frame();
    auto* a = first->GetComponent<UiBaseMenuTab>();
    auto* b = second->GetComponent<UiBaseMenuTab>();
    EXPECT_EQ(a->TabButton(0)->Owner().Parent(), first);
    EXPECT_EQ(b->TabButton(0)->Owner().Parent(), second);
    Listen(*b);
    b->TabButton(2)->Press();
    a->TabButton(2)->Press();
    EXPECT_EQ(raised.size(), 1u) << "only the bar listened to reports";
}

// ---- dynamic bar ----

class DynamicBarTest : public MenuTabTest {
protected:
    // Builds the bar and finds its two containers. A failed ASSERT here keeps the test body from
    // running, so the tests may use root and bar without checking them again.
    void SetUp() override {
        MenuTabTest::SetUp();
        root = Build("UiBaseDynamicMenuTab");
        ASSERT_NE(root, nullptr);
        bar = root->GetComponent<UiBaseDynamicMenuTab>();
        ASSERT_NE(bar, nullptr);
        spawnRoot = engine::FindNamedDescendant(*root, "spawnRoot");
        despawnRoot = engine::FindNamedDescendant(*root, "despawnRoot");
    }
    // The values differ from the positions 0, 1 and 2, so a test can tell which of the two the bar
    // stores or reports.
    void AddThree() {
        bar->AddSubTab("TestMenuSlot", "무기", 10);
        bar->AddSubTab("TestMenuSlot", "방어구", 20);
        bar->AddSubTab("TestMenuSlot", "장신구", 30);
    }
    // The index must be below the number of tabs present. The result is null if the slot there is
    // of another class.
    TestMenuSlot* Slot(size_t i) { return dynamic_cast<TestMenuSlot*>(bar->SubTabInstances()[i].Get()); }
    // The background sprite of each tab in bar order, read from the image on the slot's root node;
    // this shows which tab is highlighted.
    std::vector<std::string> Sprites() {
        std::vector<std::string> out;
        for (const auto& s : bar->SubTabInstances()) out.push_back(s->Owner().GetComponent<engine::Image>()->Sprite());
        return out;
    }
    engine::SceneObject* root = nullptr;
    UiBaseDynamicMenuTab* bar = nullptr;
    // Parent of the slots on show; a cleared slot moves to despawnRoot, inactive, and waits there
    // to be used again.
    engine::SceneObject* spawnRoot = nullptr;
    engine::SceneObject* despawnRoot = nullptr;
};

TEST_F(DynamicBarTest, AddedTabsAreNamedByPositionAndCarryTheirValues) {
    AddThree();
    ASSERT_EQ(bar->SubTabInstances().size(), 3u);
    const char* titles[] = {"무기", "방어구", "장신구"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TestMenuSlot* slot = Slot(i);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->Owner().Name(), std::to_string(i));
        EXPECT_EQ(slot->Owner().Parent(), spawnRoot);
        EXPECT_EQ(slot->title, titles[i]);
        // Position 0 carries 10 and position 2 carries 30, as AddThree passed them.
        EXPECT_EQ(slot->value, static_cast<int>(10 * (i + 1)));
        EXPECT_EQ(slot->TabIndex(), slot->value) << "the highlight follows the value, not the template's 99";
    }
    EXPECT_EQ(bar->CurrentTabIndex(), -1);
}

// Unlike the fixed bar, a press here selects the tab itself, and pressing the selected tab reports
// again. What is reported and stored is the slot's value: pressing positions 1, 1 and 2 gives 20,
// 20 and 30.
TEST_F(DynamicBarTest, ClicksSelectAndReportAlsoTheSelectedTab) {
    AddThree();
    Listen(*bar);
    Slot(1)->ButtonTab()->Press();
    EXPECT_EQ(Sprites(), (std::vector<std::string>{"subtab_enable", "subtab_active", "subtab_enable"}));
    Slot(1)->ButtonTab()->Press();
    Slot(2)->ButtonTab()->Press();
    EXPECT_EQ(raised, (std::vector<int>{20, 20, 30}));
    EXPECT_EQ(bar->CurrentTabIndex(), 30);
    EXPECT_EQ(Sprites(), (std::vector<std::string>{"subtab_enable", "subtab_enable", "subtab_active"}));
}

TEST_F(DynamicBarTest, ClearingEmptiesTheBarKeepsTheValueAndReusesTheSlots) {
    AddThree();
    // Takes the value of a slot, not its position: 20 is the second tab.
    bar->SetMenuTab(20);
    TestMenuSlot* first = Slot(0);
    // Fetched before clearing, because afterwards the list has no entry to reach it through. Both
    // pointers stay usable since cleared slots are kept, not destroyed.
    engine::Button* oldButton = first->ButtonTab();
    bar->ClearSubTabIsntances();
    EXPECT_TRUE(bar->SubTabInstances().empty());
    EXPECT_EQ(bar->CurrentTabIndex(), 20);
    bar->SetCurrentTab(); // nothing left to style
    EXPECT_EQ(oldButton->OnClick().ListenerCount(), 0u);
    EXPECT_FALSE(first->Owner().ActiveSelf());
    EXPECT_EQ(first->Owner().Parent(), despawnRoot);

    Listen(*bar);
    // The new tabs put the remembered value 20 at position 1, so SetCurrentTab highlights the
    // second tab without a new selection.
    bar->AddSubTab("TestMenuSlot", "소모품", 40);
    bar->AddSubTab("TestMenuSlot", "재료", 20);
    bar->SetCurrentTab();
    ASSERT_EQ(bar->SubTabInstances().size(), 2u);
    EXPECT_EQ(Slot(0), first) << "a returned slot is spawned again";
    EXPECT_TRUE(first->Owner().ActiveInHierarchy());
    EXPECT_EQ(first->Owner().Parent(), spawnRoot);
    EXPECT_EQ(first->Owner().Name(), "0");
    EXPECT_EQ(Sprites(), (std::vector<std::string>{"subtab_enable", "subtab_active"}));
    Slot(0)->ButtonTab()->Press();
    EXPECT_EQ(raised, (std::vector<int>{40})) << "one handler per spawn, none left from before";
}

// A template that cannot serve as a slot, and the text its report must contain.
struct BadSlotCase {
    const char* name;
    const char* templateName;
    const char* logged;
};

class DynamicBarBadSlotTest : public DynamicBarTest, public ::testing::WithParamInterface<BadSlotCase> {};

// The bad template is added between two good ones. The last tab is still named "1", so a failed
// add uses up no position.
TEST_P(DynamicBarBadSlotTest, IsReportedAndAddsNoTab) {
    bar->AddSubTab("TestMenuSlot", "무기", 10);
    bar->AddSubTab(GetParam().templateName, "?", 20);
    EXPECT_EQ(bar->SubTabInstances().size(), 1u);
    bool found = false;
    for (const auto& e : errors) found |= e.find(GetParam().logged) != std::string::npos;
    EXPECT_TRUE(found) << GetParam().logged;
    bar->AddSubTab("TestMenuSlot", "방어구", 30);
    ASSERT_EQ(bar->SubTabInstances().size(), 2u);
    EXPECT_EQ(bar->SubTabInstances()[1]->Owner().Name(), "1");
}

// The two cases fail at different steps: the first has no template to spawn, the second spawns but
// carries no slot component.
INSTANTIATE_TEST_SUITE_P(Slots, DynamicBarBadSlotTest,
                         ::testing::Values(BadSlotCase{"NoTemplate", "TestNoSuchSlot", "cannot spawn \"TestNoSuchSlot\""},
                                           BadSlotCase{"NoSlotComponent", "TestNotASlot",
                                                       "\"TestNotASlot\" has no tab slot component"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
