// The recycling list: which cells are built, recycling on scroll, reloads, jumps and positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/WindowTemplate.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/UiFixture.h"

using namespace engine;
using uitest::MakeRect;

namespace {

// Drives a virtualised list whose data source is the test fixture itself: the list asks it for the
// number of entries, their lengths and a view for each entry that comes into the viewport. Views
// come either from a factory under an identifier or as copies of a parsed template, and counters
// in the fixture show how many were made, taken back or reused. The tests change the data or the
// scroll position, then compare the active views with the offsets the lengths imply. A changed
// count or template needs a reload before the list goes by it.
class Row : public RecyclingCellView {
public:
    int refreshes = 0;
    void RefreshCellView() override { ++refreshes; }
};

/// A row made from a template: an image with a label showing its entry's number.
class NumberRow : public RecyclingCellView {};

/// The row template, its view registered as a template kind.
SpawnTemplatePtr NumberRowTemplate(const char* kind = "NumberRow") {
    // The kind is registered before the parse below so that the template text can name it. The
    // registration is repeated on each call, and each call also parses anew, so two calls give two
    // distinct templates.
    TemplateKinds::Register("NumberRow", [](SceneObject& o, const TemplateValue&, TemplateBuildContext&) -> Component* {
        return o.AddComponent<NumberRow>();
    });
    // The kind is spliced into the component list. Passing a kind that is not a cell view, such as
    // "Image", gives a template that parses but has no view on it.
    TemplateParseResult r = ParseWindowTemplate(std::string(R"({"name": "Row", "active": false,
        "components": [{"kind": "Image"}, {"kind": ")") + kind + R"("}],
        "children": [{"name": "label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                      "components": [{"kind": "Label"}]}]})",
                                                "Row.json");
    return r ? SpawnTemplate::FromTemplate(r.value) : nullptr;
}

int ShownNumber(const RecyclingCellView& view) {
    const std::string& text = view.Owner().Find("label")->GetComponent<Label>()->Text();
    // An empty label gives -1, which no entry has as its index, so a view that was never filled in
    // fails the comparison instead of making stoi throw.
    return text.empty() ? -1 : std::stoi(text);
}

/// 100 rows of 100 units (row 3 is 300) in a 1000-unit viewport; counts views it created.
class RecyclingListTest : public uitest::UiTest, public IRecyclingScrollDelegate {
protected:
    void SetUp() override {
        // The base set-up runs first because the canvas used on the next line comes from it.
        UiTest::SetUp();
        RectTransform* view = MakeRect("List", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {600, 1000});
        view->Owner().AddComponent<RectMask>();
        RectTransform* content = MakeRect("Content", &view->Owner());
        scroll = view->Owner().AddComponent<ScrollRect>();
        scroll->SetContent(content);
        list = view->Owner().AddComponent<RecyclingScrollList>();
        list->spacing = 10;
        list->paddingTop = 20;
        list->paddingBottom = 20;
        // The fixture serves as the delegate, so the list calls the three overrides below whenever
        // it lays out or needs a cell.
        list->SetDelegate(this);
        list->CellViewWillRecycle().AddListener([this](RecyclingCellView&) { ++recycled; });
        list->CellViewInstantiated().AddListener([this](RecyclingScrollList&, RecyclingCellView&) { ++instantiated; });
    }

    int GetNumberOfCells(RecyclingScrollList&) override { return count; }
    // One longer row shows that offsets are summed from the individual lengths and not computed as
    // index times a fixed step.
    float GetCellViewSize(RecyclingScrollList&, int i) override { return i == 3 ? 300.0f : 100.0f; }
    RecyclingCellView* GetCellView(RecyclingScrollList& l, int dataIndex, int) override {
        if (rowTemplate) {
            RecyclingCellView* view = l.GetCellView(rowTemplate);
            // The text is written each time a view is handed out, because a reused copy still
            // shows the entry it had before.
            if (view) view->Owner().Find("label")->GetComponent<Label>()->SetText(std::to_string(dataIndex));
            return view;
        }
        // The factory runs when no recycled view is waiting under this identifier, so created
        // counts real constructions and not requests.
        return l.GetCellView("row", [this](SceneObject& parent) {
            ++created;
            SceneObject* o = SceneObject::Create("Row", &parent);
            o->AddComponent<RectTransform>();
            o->AddComponent<Image>();
            return o->AddComponent<Row>();
        });
    }

    // Keeps the order of the list's active views, which the scrolling test relies on when it
    // compares the first and last with the start and end indexes.
    std::vector<int> ActiveIndexes() const {
        std::vector<int> out;
        for (auto* v : list->ActiveCellViews()) out.push_back(v->dataIndex);
        return out;
    }

    ScrollRect* scroll = nullptr;
    RecyclingScrollList* list = nullptr;
    /// When set, rows are copies of this template showing their entry's number.
    SpawnTemplatePtr rowTemplate;
    int count = 100;
    int created = 0;
    int recycled = 0;
    int instantiated = 0;
};

TEST_F(RecyclingListTest, OnlyCellsInTheViewportAreBuilt) {
    list->ReloadData();
    // Offsets: 20, 130, 240, 350 (300 long), 660, 770, 880, 990 -> the 1000 viewport shows cells 0..7.
    EXPECT_EQ(list->StartCellViewIndex(), 0);
    EXPECT_EQ(list->EndCellViewIndex(), 7);
    EXPECT_EQ(created, 8);
    // The scrollable distance is the content's length less the viewport: both paddings, 99 rows of
    // 100, one of 300 and 99 gaps make 11230, so 10230 remain.
    EXPECT_FLOAT_EQ(list->ScrollSize(), 20 + 99 * 100 + 300 + 99 * 10 + 20 - 1000);
    // Row 8 would start at 1100, past the viewport's end, so there is no view to return.
    EXPECT_EQ(list->GetCellViewAtDataIndex(8), nullptr);
    ASSERT_NE(list->GetCellViewAtDataIndex(3), nullptr);
    // Cells sit at their offsets from the content's top edge.
    auto* rt = list->GetCellViewAtDataIndex(3)->GetRectTransform();
    EXPECT_FLOAT_EQ(rt->RectSize().y, 300);
    // The content's y axis points up from its top edge, so a cell further down has a negative top.
    // Negating it gives the offset of row 3.
    EXPECT_FLOAT_EQ(-(rt->LocalPosition().y + rt->GetRect().yMax()), 350);
}

TEST_F(RecyclingListTest, ScrollingRecyclesViewsInsteadOfCreatingThem) {
    list->ReloadData();
    list->SetScrollPosition(5000);
    std::vector<int> active = ActiveIndexes();
    ASSERT_FALSE(active.empty());
    EXPECT_EQ(active.front(), list->StartCellViewIndex());
    EXPECT_EQ(active.back(), list->EndCellViewIndex());
    // At 5000 the viewport covers rows 43 to 52, ten in all against eight at the start, so two
    // more views may be made while the rest must be reused.
    EXPECT_LE(created, 10); // views were reused
    EXPECT_GT(recycled, 0);
    float position = list->GetScrollPositionForDataIndex(active.front());
    EXPECT_LE(position, 5000);
    // Dragging the content through the scroll view is followed after the frame.
    driver.Frame();
    UiSystem::Get().PointerPress(1, {300, 500});
    UiSystem::Get().PointerMove(1, {300, 700});
    // The two moves lift the content by 400 in total, which adds the same amount to the scroll
    // position of 5000.
    UiSystem::Get().PointerMove(1, {300, 900});
    UiSystem::Get().PointerRelease(1, {300, 900});
    // Ends any glide left over from the drag, which would otherwise carry the position past 5400
    // during the next frame.
    scroll->StopMovement();
    driver.Frame();
    EXPECT_NEAR(list->ScrollPosition(), 5400, 0.5f);
}

TEST_F(RecyclingListTest, ReloadKeepsTheFactorAndClampsPositions) {
    list->ReloadData();
    list->SetScrollPosition(-50);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    list->SetScrollPosition(1e9f);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollSize());
    EXPECT_FLOAT_EQ(list->NormalizedScrollPosition(), 1);
    count = 10;
    // Ten rows give 1330 of content and 330 to scroll, so a factor of 0.5 means 165. The factor
    // applies to the new length, not to the one before the reload.
    list->ReloadData(0.5f);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0.5f * list->ScrollSize());
    count = 0;
    list->ReloadData(1);
    EXPECT_EQ(list->EndCellViewIndex(), -1);
    // With no entries there is nothing to scroll, so the normalised position is 0 even though the
    // reload asked for 1.
    EXPECT_FLOAT_EQ(list->NormalizedScrollPosition(), 0);
    EXPECT_TRUE(list->ActiveCellViews().empty());
}

TEST_F(RecyclingListTest, JumpPutsTheCellAtTheRequestedEdgeAtOnceOrOverATween) {
    list->ReloadData();
    list->JumpToDataIndex(50);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->GetScrollPositionForDataIndex(50));
    ASSERT_NE(list->GetCellViewAtDataIndex(50), nullptr);
    bool done = false;
    // The last cell's far edge (and its spacing) at the viewport's far edge.
    list->JumpToDataIndex(99, 1, 1, true, Ease::IN_OUT_SINE, 0.5f, [&] { done = true; });
    driver.Frame(0.25);
    EXPECT_FALSE(done);
    // Halfway through the 0.5 second tween the list has left row 50 but is not finished. The next
    // 0.5 seconds run well past the end.
    EXPECT_GT(list->ScrollPosition(), list->GetScrollPositionForDataIndex(50));
    driver.RunFor(0.5);
    EXPECT_TRUE(done);
    // The row's length and its gap move the target from the near edge to the far one, and
    // subtracting the viewport's 1000 brings that edge to the bottom of the view.
    EXPECT_NEAR(list->ScrollPosition(), list->GetScrollPositionForDataIndex(99) + 100 + 10 - 1000, 0.01f);
    EXPECT_NE(list->GetCellViewAtDataIndex(99), nullptr);
}

TEST_F(RecyclingListTest, LookAheadKeepsMoreCellsBuiltAndRefreshReachesActiveViews) {
    list->lookAheadAfter = 1000;
    list->ReloadData();
    // The extra 1000 units extend the built range to 2000. Row 16 starts at 220 + 16 * 110 = 1980,
    // so the bound of 15 leaves a little room.
    EXPECT_GE(list->EndCellViewIndex(), 15);
    list->RefreshActiveCellViews();
    // The cast holds because no template is set, so each view came from the factory that makes
    // Row. A count of exactly 1 also shows that the reload does not itself refresh.
    for (auto* v : list->ActiveCellViews()) EXPECT_EQ(static_cast<Row*>(v)->refreshes, 1);
}

TEST_F(RecyclingListTest, TenThousandEntriesScrollEndToEndOnABoundedNumberOfCellsEachShowingItsEntry) {
    rowTemplate = NumberRowTemplate();
    ASSERT_NE(rowTemplate, nullptr);
    count = 10000;
    list->ReloadData();
    std::vector<bool> shown(static_cast<size_t>(count), false);
    size_t mostActive = 0;
    // Steps of half a viewport from the start to the end.
    for (float position = 0;; position += 500) {
        list->SetScrollPosition(position);
        // Taken as a copy for this position, since the list changes its own set of active views at
        // the next scroll.
        const std::vector<RecyclingCellView*> active = list->ActiveCellViews();
        mostActive = std::max(mostActive, active.size());
        for (RecyclingCellView* view : active) {
            ASSERT_EQ(ShownNumber(*view), view->dataIndex) << "at position " << position;
            ASSERT_TRUE(view->Owner().ActiveInHierarchy());
            shown[static_cast<size_t>(view->dataIndex)] = true;
        }
        if (position >= list->ScrollSize()) break;
    }
    EXPECT_EQ(list->EndCellViewIndex(), count - 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), false), 0) << "every entry had its cell on screen";
    // A 1000-unit viewport over 100-unit rows with 10 spacing shows at most 11 at once (row 3 is longer).
    EXPECT_LE(mostActive, 11u);
    EXPECT_LE(instantiated, 12) << "cells are made once and reused";
    EXPECT_EQ(created, 0) << "no cell came from the identifier factory";
}

// Copies are pooled per template object and not by name, although both templates here are called
// "Row".
TEST_F(RecyclingListTest, TemplateCellsAreReusedOnlyForTheirTemplate) {
    rowTemplate = NumberRowTemplate();
    list->ReloadData();
    const std::vector<RecyclingCellView*> first = list->ActiveCellViews();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front()->cellIdentifier, "Row");
    EXPECT_TRUE(first.front()->Owner().ActiveSelf()) << "copies of an inactive template node are shown";
    const int made = instantiated;
    // Another parse of the same file is another template: its cells are not the first one's.
    rowTemplate = NumberRowTemplate();
    list->ReloadData();
    // The position and row lengths are the same, so the second template needs as many cells as the
    // first. Exactly double means none of the first one's copies were reused.
    EXPECT_EQ(instantiated, made * 2);
    // Back to identifier cells: the template copies are never handed out for them.
    rowTemplate = nullptr;
    list->ReloadData();
    // NumberRow does not derive from Row, so a template copy handed out by mistake would make the
    // cast return null.
    for (RecyclingCellView* view : list->ActiveCellViews()) EXPECT_NE(dynamic_cast<Row*>(view), nullptr);
}

TEST_F(RecyclingListTest, ATemplateWithoutACellViewMakesNothing) {
    std::vector<std::string> errors;
    const int hook = Log::AddHandler([&](std::string_view text, std::string_view, LogType type) {
        if (type == LogType::Error) errors.emplace_back(text);
    });
    SpawnTemplatePtr plain = NumberRowTemplate("Image");
    ASSERT_NE(plain, nullptr);
    // Initialised before counting, so that objects the list sets up for itself are not mistaken
    // for a leftover copy.
    list->Initialize();
    const size_t before = list->Container()->Owner().ChildCount();
    EXPECT_EQ(list->GetCellView(plain), nullptr);
    EXPECT_EQ(list->Container()->Owner().ChildCount(), before) << "the copy is not left behind";
    // A null template also gives no view, but without an error: the single message checked below
    // belongs to the template that lacks a view.
    EXPECT_EQ(list->GetCellView(SpawnTemplatePtr{}), nullptr);
    // Removed before the assertion, which can leave the test early, because the handler writes to
    // a local vector.
    Log::RemoveHandler(hook);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no cell view"), std::string::npos);
}

} // namespace
