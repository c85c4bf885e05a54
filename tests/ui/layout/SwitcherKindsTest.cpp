// The switcher kinds: each kind captures every stored property of its target and applies it back; clean states,
// copies, the parent kinds, the scroll reset and the authored text; states read from window templates.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/loop/Application.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/WindowTemplate.h"
#include "tests/support/SwitcherTestSupport.h"
#include "ui/framework/LayoutComponentKinds.h"
#include "ui/layout/SwitcherKinds.h"

using namespace switcher_test;
using engine::Color;
using engine::Vector2;

namespace {

// One case per kind: the target it needs on its object and two sets of values that differ in every property.

struct TextCase {
    using Switcher = TextSwitcher;
    // Sets thirteen of the sixteen properties the text kind lists. font, alignByGeometry and
    // material get no value here, so both captures hold the same one; ExpectTarget would reject
    // that if it compared them, and it passes over a property only when its getter is nullptr.
    static void Set(engine::Label& t, bool a) {
        t.SetText(a ? "a" : "b");
        t.SetFontStyle(a ? engine::Label::FontStyle::BOLD : engine::Label::FontStyle::ITALIC);
        t.SetFontSize(a ? 30 : 20);
        t.SetLineSpacing(a ? 1.5f : 1.0f);
        t.SetSupportRichText(!a);
        t.SetAlignment(a ? engine::TextAlignment::LOWER_RIGHT : engine::TextAlignment::UPPER_LEFT);
        t.SetHorizontalOverflow(a ? engine::Label::HorizontalWrapMode::OVERFLOW : engine::Label::HorizontalWrapMode::WRAP);
        t.SetVerticalOverflow(a ? engine::Label::VerticalWrapMode::OVERFLOW : engine::Label::VerticalWrapMode::TRUNCATE);
        t.SetResizeTextForBestFit(a);
        t.SetResizeTextMaxSize(a ? 50 : 40);
        t.SetResizeTextMinSize(a ? 12 : 10);
        t.SetColor(a ? Color{1, 0, 0, 1} : Color{0, 0, 1, 0.5f});
        t.SetRaycastTarget(!a);
    }
};

struct ImageCase {
    using Switcher = ImageSwitcher;
    // Leaves material alone, so both captures hold the same material. As with the text kind, the
    // round trip can only pass while that property has no getter for ExpectTarget to compare.
    static void Set(engine::Image& t, bool a) {
        t.SetSprite(a ? "icon_a" : "icon_b");
        t.SetColor(a ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
        t.SetRaycastTarget(!a);
    }
};

struct ScrollRectCase {
    using Switcher = ScrollRectSwitcher;
    // Finds the named child or makes it with a RectTransform, so calling Set again with the same
    // letter yields the same object and not a second child of that name. A child that already
    // exists must have a RectTransform, because the result of GetComponent is returned unchecked.
    static engine::RectTransform* Child(engine::SceneObject& o, const char* name) {
        if (engine::SceneObject* c = o.Find(name)) return c->GetComponent<engine::RectTransform>();
        engine::SceneObject* c = engine::SceneObject::Create(name, &o);
        return c->AddComponent<engine::RectTransform>();
    }
    // Builds on Child, so the bar's object has its rectangle first, and adds a Scrollbar only when
    // the object lacks one. Repeated calls therefore return the same bar.
    static engine::Scrollbar* Bar(engine::SceneObject& o, const char* name) {
        engine::RectTransform* r = Child(o, name);
        auto* bar = r->Owner().GetComponent<engine::Scrollbar>();
        return bar ? bar : r->Owner().AddComponent<engine::Scrollbar>();
    }
    // The reference properties need two different objects to tell the captures apart, hence an A
    // and a B child for content, viewport and both bars. They hang below the target's own object,
    // so the case needs nothing from the test that runs it.
    static void Set(engine::ScrollRect& t, bool a) {
        engine::SceneObject& o = t.Owner();
        t.SetContent(Child(o, a ? "contentA" : "contentB"));
        t.SetHorizontal(a);
        t.SetVertical(!a);
        t.SetMovementType(a ? engine::ScrollRect::MovementType::CLAMPED : engine::ScrollRect::MovementType::ELASTIC);
        t.SetElasticity(a ? 0.3f : 0.1f);
        t.SetInertia(!a);
        t.SetDecelerationRate(a ? 0.5f : 0.135f);
        t.SetScrollSensitivity(a ? 2.0f : 1.0f);
        t.SetViewport(Child(o, a ? "viewportA" : "viewportB"));
        t.SetHorizontalScrollbar(Bar(o, a ? "hbarA" : "hbarB"));
        t.SetVerticalScrollbar(Bar(o, a ? "vbarA" : "vbarB"));
    }
};

struct GridCase {
    using Switcher = GridLayoutGroupSwitcher;
    // The four padding edges differ from each other in both sets, as do the two parts of each
    // vector. A setter or copy that swapped two of them would leave the target unequal to the
    // stored state.
    static void Set(engine::GridLayoutGroup& t, bool a) {
        using G = engine::GridLayoutGroup;
        t.SetPadding(a ? engine::RectOffset{1, 2, 3, 4} : engine::RectOffset{5, 6, 7, 8});
        t.SetCellSize(a ? Vector2{10, 20} : Vector2{30, 40});
        t.SetSpacing(a ? Vector2{1, 2} : Vector2{3, 4});
        t.SetStartCorner(a ? G::Corner::LOWER_RIGHT : G::Corner::UPPER_LEFT);
        t.SetStartAxis(a ? G::Axis::VERTICAL : G::Axis::HORIZONTAL);
        t.SetChildAlignment(a ? engine::TextAnchor::MIDDLE_CENTER : engine::TextAnchor::UPPER_LEFT);
        t.SetConstraint(a ? G::Constraint::FIXED_ROW_COUNT : G::Constraint::FIXED_COLUMN_COUNT);
        t.SetConstraintCount(a ? 3 : 5);
    }
};

// Serves the horizontal and the vertical group, whose property lists are the same. Only the
// switcher is named; the type of the group is deduced from the argument of Set.
template <class S>
struct LinearGroupCase {
    using Switcher = S;
    template <class G>
    static void Set(G& t, bool a) {
        t.SetPadding(a ? engine::RectOffset{1, 2, 3, 4} : engine::RectOffset{5, 6, 7, 8});
        t.SetSpacing(a ? 12.0f : 4.0f);
        t.SetChildAlignment(a ? engine::TextAnchor::LOWER_CENTER : engine::TextAnchor::UPPER_LEFT);
        // Width and height flags always get opposite values: with a true, control is on for width
        // and off for height, and expand is the reverse. An apply that crossed width and height
        // would then be noticed.
        t.SetChildControlWidth(a);
        t.SetChildControlHeight(!a);
        t.SetChildForceExpandWidth(!a);
        t.SetChildForceExpandHeight(a);
    }
};

struct LayoutElementCase {
    using Switcher = LayoutElementSwitcher;
    static void Set(engine::LayoutElement& t, bool a) {
        // The factor gives 10, 20, 30, 40, 1 and 3 for the first set and 20, 40, 60, 80, 2 and 6
        // for the second. Within a set no two of the six sizes are equal, so a value stored under
        // the wrong property shows up.
        const float k = a ? 1 : 2;
        t.SetIgnoreLayout(a);
        t.SetMinWidth(10 * k);
        t.SetMinHeight(20 * k);
        t.SetPreferredWidth(30 * k);
        t.SetPreferredHeight(40 * k);
        t.SetFlexibleWidth(k);
        t.SetFlexibleHeight(3 * k);
    }
};

struct FitterCase {
    using Switcher = ContentSizeFitterSwitcher;
    static void Set(engine::ContentSizeFitter& t, bool a) {
        using M = engine::ContentSizeFitter::FitMode;
        t.SetHorizontalFit(a ? M::MIN_SIZE : M::PREFERRED_SIZE);
        t.SetVerticalFit(a ? M::PREFERRED_SIZE : M::UNCONSTRAINED);
    }
};

struct FitterWithMaxCase {
    using Switcher = ContentSizeFitterWithMaxSwitcher;
    static void Set(ContentSizeFitterWithMax& t, bool a) {
        // The target is also a ContentSizeFitter, so the two inherited properties come from the
        // plain fitter's case and only the two limits are added here. A change to FitterCase
        // changes this case as well.
        FitterCase::Set(t, a);
        t.maxWidth(a ? 300.0f : -1.0f);
        t.maxHeight(a ? 400.0f : 500.0f);
    }
};

struct AspectCase {
    using Switcher = AspectRatioFitterSwitcher;
    static void Set(engine::AspectRatioFitter& t, bool a) {
        t.SetAspectMode(a ? engine::AspectRatioFitter::AspectMode::FIT_IN_PARENT
                          : engine::AspectRatioFitter::AspectMode::WIDTH_CONTROLS_HEIGHT);
        t.SetAspectRatio(a ? 2.0f : 0.5f);
    }
};

struct ScalerCase {
    using Switcher = CanvasScalerSwitcher;
    static void Set(engine::CanvasScaler& t, bool a) {
        t.SetReferenceResolution(a ? Vector2{1080, 1920} : Vector2{1920, 1080});
        t.SetMatchWidthOrHeight(a ? 1.0f : 0.25f);
    }
};

struct FitParentCase {
    using Switcher = LayoutElementFitParentSwitcher;
    static void Set(LayoutElementFitParent& t, bool a) {
        t.SetAspectRatio(a ? 2.0f : 0.5f);
        t.SetUpdateMin(a);
        t.SetUpdatePreferred(!a);
        // Each limit is zero in one set and positive in the other: width goes from 150 to 0,
        // height from 0 to 90. Zero must be captured and applied like any other number, not taken
        // as unset.
        t.SetMaxWidth(a ? 150.0f : 0.0f);
        t.SetMaxHeight(a ? 0.0f : 90.0f);
    }
};

// Two switcher kinds work on the same target type, AdjustCellSizeGridLayout, so the case takes the
// switcher as a parameter and both run against the same values.
template <class S>
struct AdjustGridCase {
    using Switcher = S;
    static void Set(AdjustCellSizeGridLayout& t, bool a) {
        using A = AdjustCellSizeGridLayout;
        t.SetCurrentAxisType(a ? A::AxisMode::Y : A::AxisMode::X);
        t.SetCurrentRatioMode(a ? A::RatioMode::FIXED : A::RatioMode::FREE);
        t.SetCurrentCellRatio(a ? 1.5f : 1.0f);
        t.SetCurrentExpandType(a ? A::ExpandMode::SPACE : A::ExpandMode::CELL);
    }
};

// The parameter is not used in the fixture itself. It lets gtest make one test per case, and the
// test body reaches the case as TypeParam.
template <class Case>
class SwitcherKindRoundTrip : public SwitcherTest {};

using KindCases = ::testing::Types<TextCase, ImageCase, ScrollRectCase, GridCase, LinearGroupCase<HorizontalLayoutGroupSwitcher>,
                                   LinearGroupCase<VerticalLayoutGroupSwitcher>, LayoutElementCase, FitterCase,
                                   FitterWithMaxCase, AspectCase, ScalerCase, FitParentCase,
                                   AdjustGridCase<AdjustCellSizeGridLayoutSwitcher>,
                                   AdjustGridCase<AdjustGridLayoutCellSizeSwitcher>>;
// Fourteen instances run, one for each entry of KindCases. The rectangle and transform kinds are
// not in the list and have tests of their own further down. A new kind needs an entry here and a
// line in the property name test, since neither list is derived from the other.
TYPED_TEST_SUITE(SwitcherKindRoundTrip, KindCases);

/// Compares every property the kind reads from its target with `state`; with `other`, also that the two captures
/// differ in each (so a property left out of capture or apply cannot pass unseen).
template <class S>
void ExpectTarget(const typename S::Target& target, const typename S::State& state,
                  const typename S::State* other = nullptr) {
    // Properties() returns a tuple of descriptors, each with a name, a getter and a pointer to the
    // state's member. std::apply unpacks it, and the comma fold calls the lambda once per
    // descriptor, in tuple order. The checks are EXPECT and not ASSERT, so one run reports every
    // property that is wrong.
    std::apply(
        [&](const auto&... p) {
            (
                [&] {
                    // A descriptor whose getter is nullptr offers nothing to read from the target,
                    // so it is dropped at compile time; calling it would not compile.
                    if constexpr (!std::is_same_v<std::decay_t<decltype(p.get)>, std::nullptr_t>) {
                        // A property missing from capture keeps its starting value in both states,
                        // so the two compare equal and fail here. Without this check it would pass
                        // whenever the target happened to hold that same value.
                        if (other) {
                            EXPECT_FALSE(state.*p.field == other->*p.field) << p.name << " is the same in both captures";
                        }
                        EXPECT_TRUE(p.get(target) == state.*p.field) << p.name << " was not applied";
                    }
                }(),
                ...);
        },
        S::KindTraits::Properties());
}

TYPED_TEST(SwitcherKindRoundTrip, CapturesEveryPropertyAndAppliesItBack) {
    using S = typename TypeParam::Switcher;
    // The object starts inactive so that the target and the switcher's settings are in place
    // before the first processing, which happens on activation.
    engine::SceneObject* o = this->Inactive("Target");
    o->AddComponent<engine::RectTransform>();
    auto* target = o->AddComponent<typename S::Target>();
    auto* s = o->AddComponent<S>();
    s->statesSet = StatesSet::PortraitLandscape;
    s->previousStatesSet = StatesSet::PortraitLandscape;
    s->currentStateId = "Portrait";
    o->SetActive(true);  // the first processing makes both states
    ASSERT_EQ(s->States().size(), 2u);

    // Write captures into the state that currentStateId names, so the id has to be changed before
    // each capture. The first set goes to Portrait, the second to Landscape.
    TypeParam::Set(*target, true);
    s->Write();
    s->currentStateId = "Landscape";
    TypeParam::Set(*target, false);
    s->Write();
    // These refer to the stored states themselves and are not snapshots. No state is added while
    // they are in use.
    const auto& portrait = *s->FindState("Portrait");
    const auto& landscape = *s->FindState("Landscape");
    EXPECT_FALSE(portrait.clean);

    // The target still holds the second set at this point, so Use has to change each property that
    // is compared. For the fitter with limits, maxHeight stands at 500 and must become 400; a
    // property that apply forgot would stay at 500 and fail the comparison with the portrait
    // state.
    s->currentStateId = "Portrait";
    s->Use();
    ExpectTarget<S>(*target, portrait, &landscape);
    s->currentStateId = "Landscape";
    s->Use();
    ExpectTarget<S>(*target, landscape, &portrait);
    // A copy carries every value: the landscape state now applies the portrait values.
    s->CopyStateData("Portrait", "Landscape");
    // The current id is still Landscape, the state applied last. Use must apply it again without a
    // change of id, or the target would keep the old landscape values.
    s->Use();
    ExpectTarget<S>(*target, portrait);
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(this->failures.empty()) << this->failures.front();
}

template <class S>
std::vector<std::string> PropertyNames() {
    std::vector<std::string> names;
    std::apply([&](const auto&... p) { (names.emplace_back(p.name), ...); }, S::KindTraits::Properties());
    return names;
}

// Vector comparison depends on order, so moving a property fails here just as adding, removing or
// renaming one does. This also covers the properties without a getter, such as those the round
// trip passes over.
TEST(SwitcherKindProperties, EachKindStoresItsPropertiesInCaptureAndApplyOrder) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(PropertyNames<TextSwitcher>(),
              (Names{"text", "font", "fontStyle", "fontSize", "lineSpacing", "supportRichText", "alignment", "alignByGeometry",
                     "horizontalOverflow", "verticalOverflow", "resizeTextForBestFit", "resizeTextMaxSize",
                     "resizeTextMinSize", "color", "material", "raycastTarget"}));
    EXPECT_EQ(PropertyNames<ImageSwitcher>(), (Names{"sourceImage", "color", "material", "raycastTarget"}));
    EXPECT_EQ(PropertyNames<ScrollRectSwitcher>(),
              (Names{"content", "horizontal", "vertical", "movementType", "elasticity", "inertia", "decelerationRate",
                     "scrollSensitivity", "viewport", "horizontalScrollbar", "verticalScrollbar"}));
    EXPECT_EQ(PropertyNames<GridLayoutGroupSwitcher>(),
              (Names{"padding", "cellSize", "spacing", "startCorner", "startAxis", "childAlignment", "constraint",
                     "constraintCount"}));
    const Names linear{"padding", "spacing", "childAlignment", "childControlWidth", "childControlHeight",
                       "childForceExpandWidth", "childForceExpandHeight"};
    EXPECT_EQ(PropertyNames<HorizontalLayoutGroupSwitcher>(), linear);
    EXPECT_EQ(PropertyNames<VerticalLayoutGroupSwitcher>(), linear);
    EXPECT_EQ(PropertyNames<LayoutElementSwitcher>(),
              (Names{"ignoreLayout", "minWidth", "minHeight", "preferredWidth", "preferredHeight", "flexibleWidth",
                     "flexibleHeight"}));
    EXPECT_EQ(PropertyNames<ContentSizeFitterSwitcher>(), (Names{"horizontalFit", "verticalFit"}));
    EXPECT_EQ(PropertyNames<ContentSizeFitterWithMaxSwitcher>(), (Names{"horizontalFit", "verticalFit", "maxWidth", "maxHeight"}));
    EXPECT_EQ(PropertyNames<AspectRatioFitterSwitcher>(), (Names{"aspectMode", "aspectRatio"}));
    EXPECT_EQ(PropertyNames<CanvasScalerSwitcher>(), (Names{"referenceResolution", "matchWidthOrHeight"}));
    EXPECT_EQ(PropertyNames<LayoutElementFitParentSwitcher>(),
              (Names{"aspectRatio", "updateMin", "updatePreferred", "maxWidth", "maxHeight"}));
    const Names adjust{"axis", "ratioMode", "cellRatio", "expandType"};
    EXPECT_EQ(PropertyNames<AdjustCellSizeGridLayoutSwitcher>(), adjust);
    EXPECT_EQ(PropertyNames<AdjustGridLayoutCellSizeSwitcher>(), adjust);
    EXPECT_EQ(PropertyNames<RectTransformSwitcher>(),
              (Names{"anchoredPosition", "localPositionZ", "anchors", "pivot", "localRotation", "localScale", "sizeDelta",
                     "parent"}));
    EXPECT_EQ(PropertyNames<TransformSwitcher>(), (Names{"localPosition", "localEulerAngles", "localScale", "parent"}));
}

class SwitcherKindsTest : public SwitcherTest {
protected:
    // Adds the switcher with both set fields equal and Portrait as the current state, but makes no
    // states. They appear when the caller activates the object, or the caller adds them by hand if
    // it stays inactive.
    template <class S>
    S* Switched(engine::SceneObject* o, StatesSet set = StatesSet::PortraitLandscape) {
        auto* s = o->AddComponent<S>();
        s->statesSet = set;
        s->previousStatesSet = set;
        s->currentStateId = "Portrait";
        return s;
    }
};

TEST_F(SwitcherKindsTest, TheRectangleKindCarriesPlacementAnchorsPivotRotationScaleAndSize) {
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    // The size of the parent matters because the portrait anchors stretch across its width; the
    // RectSize check below depends on these 400 units.
    parent->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 400});
    engine::SceneObject* o = Inactive("Panel", parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    auto* s = Switched<RectTransformSwitcher>(o);
    o->SetActive(true);
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition3D({5, -10, 3});
    rect->SetLocalEulerAngles({0, 0, 15});
    rect->SetLocalScale({2, 2, 1});
    rect->SetSizeDelta({-20, 160});
    s->Write();
    const RectTransformSwitcherState& portrait = *s->FindState("Portrait");
    // The 3D position is stored in two parts: x and y as anchoredPosition and z as localPositionZ.
    // After Use they must come together again as (5, -10, 3).
    EXPECT_EQ(portrait.anchoredPosition, (Vector2{5, -10}));
    EXPECT_FLOAT_EQ(portrait.localPositionZ, 3);
    EXPECT_EQ(portrait.anchors.min, (Vector2{0, 1}));
    EXPECT_EQ(portrait.anchors.max, (Vector2{1, 1}));
    s->currentStateId = "Landscape";
    // All of these differ from the portrait values, so nothing checked after Use can be left over
    // from before it.
    rect->SetAnchors({0, 0}, {0, 1});
    rect->SetPivot({0, 0.5f});
    rect->SetAnchoredPosition3D({0, 0, 0});
    rect->SetLocalEulerAngles({0, 0, 0});
    rect->SetLocalScale({1, 1, 1});
    rect->SetSizeDelta({360, 0});
    s->Write();
    s->currentStateId = "Portrait";
    s->Use();
    EXPECT_EQ(rect->AnchorMin(), (Vector2{0, 1}));
    EXPECT_EQ(rect->AnchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(rect->Pivot(), (Vector2{0.5f, 1}));
    EXPECT_EQ(rect->AnchoredPosition3D(), (engine::Vector3{5, -10, 3}));
    EXPECT_EQ(rect->LocalEulerAngles(), (engine::Vector3{0, 0, 15}));
    EXPECT_EQ(rect->LocalScale(), (engine::Vector3{2, 2, 1}));
    EXPECT_EQ(rect->SizeDelta(), (Vector2{-20, 160}));
    // The size follows from anchors, parent and size delta. Horizontally the anchors span 0 to 1
    // of 400, and -20 gives 380. Vertically both anchors are at 1, so the span is 0 and the height
    // is the delta, 160.
    EXPECT_EQ(rect->RectSize(), (Vector2{380, 160}));
    // Copies are values: changing the source afterwards leaves the copy as it was.
    s->CopyStateData("Portrait", "Landscape");
    s->FindState("Portrait")->anchors.min = {0.25f, 0.25f};
    EXPECT_EQ(s->FindState("Landscape")->anchors.min, (Vector2{0, 1}));
    EXPECT_EQ(o->Parent(), parent) << "the plain kind never moves the object";
}

TEST_F(SwitcherKindsTest, TheTransformKindCarriesPositionRotationAndScale) {
    engine::SceneObject* o = Inactive("Actor");
    auto* s = Switched<TransformSwitcher>(o);
    o->SetActive(true);
    engine::Transform& t = o->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalEulerAngles({0, 0, 45});
    t.SetLocalScale({2, 3, 1});
    s->Write();
    s->currentStateId = "Landscape";
    // Zero position, zero angles and unit scale are captured for landscape, so the values checked
    // at the end can only come from the portrait state.
    t.SetLocalPosition({});
    t.SetLocalEulerAngles({});
    t.SetLocalScale({1, 1, 1});
    s->Write();
    s->currentStateId = "Portrait";
    s->Use();
    EXPECT_EQ(t.LocalPosition(), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(t.LocalEulerAngles(), (engine::Vector3{0, 0, 45}));
    EXPECT_EQ(t.LocalScale(), (engine::Vector3{2, 3, 1}));
}

TEST_F(SwitcherKindsTest, TheParentKindsMoveTheObjectFirstAndAnEmptyParentIsTheTopOfTheScene) {
    engine::SceneObject* left = engine::SceneObject::Create("Left");
    // The two parents stand 200 apart, so a mistake in the order of moving and placing shows in
    // the local position.
    left->GetTransform().SetPosition({100, 0, 0});
    engine::SceneObject* right = engine::SceneObject::Create("Right");
    right->GetTransform().SetPosition({-100, 0, 0});
    engine::SceneObject* o = Inactive("Moved", left);
    auto* s = Switched<TransformParentSwitcher>(o);
    o->SetActive(true);
    o->GetTransform().SetLocalPosition({5, 0, 0});
    s->Write();
    EXPECT_EQ(s->FindState("Portrait")->parent.Get(), &left->GetTransform());
    o->SetParent(right, true);
    s->currentStateId = "Landscape";
    // Set after the move, so the landscape state captures a local x of 7 whatever the change of
    // parent did to the position.
    o->GetTransform().SetLocalPosition({7, 0, 0});
    s->Write();
    s->currentStateId = "Portrait";
    s->Use();
    EXPECT_EQ(o->Parent(), left);
    // The order matters. Had 5 been applied under the right parent first, the world x would be
    // -95, and a move that keeps the world position would then leave a local x of -195 under the
    // left one.
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, 5) << "then the stored local values";
    // A captured state without a parent puts the object at the top of its scene.
    s->FindState("Landscape")->parent.Reset();
    s->currentStateId = "Landscape";
    s->Use();
    EXPECT_EQ(o->Parent(), nullptr);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, 7);
    // Copies carry the parent too.
    s->CopyStateData("Portrait", "Landscape");
    EXPECT_EQ(s->FindState("Landscape")->parent.Get(), &left->GetTransform());

    // The rectangle kind's parent variant, with a clean state: nothing moves.
    engine::SceneObject* panel = Inactive("Panel", right);
    // This object has a rectangle and a parent, and its switcher is never written to, so all its
    // states stay clean.
    panel->AddComponent<engine::RectTransform>();
    auto* rs = Switched<RectTransformParentSwitcher>(panel);
    panel->SetActive(true);
    rs->currentStateId = "Landscape";
    // The landscape state has no captured parent, yet the panel must stay under the right one. The
    // clean flag is what tells a state that was never captured from one captured at the top of the
    // scene, where an empty parent does move the object.
    rs->Use();
    EXPECT_EQ(panel->Parent(), right);
}

TEST_F(SwitcherKindsTest, CleanStatesAreNotAppliedAndACopyFromOneMakesTheTargetClean) {
    engine::SceneObject* o = Inactive("Image");
    auto* image = o->AddComponent<engine::Image>();
    auto* s = Switched<ImageSwitcher>(o);
    o->SetActive(true);
    image->SetColor({1, 0, 0, 1});
    s->Write();
    // Blue is set after the red capture, so the color shows whether Use applied anything: red
    // would mean it did, blue that it did not.
    image->SetColor({0, 0, 1, 1});
    s->currentStateId = "Landscape";
    s->Use();
    EXPECT_EQ(image->GetColor(), (Color{0, 0, 1, 1})) << "the landscape state was never captured";
    // A copy applies nothing by itself; the target changes at the next Use.
    s->CopyStateData("Portrait", "Landscape");
    EXPECT_EQ(image->GetColor(), (Color{0, 0, 1, 1}));
    s->Use();
    EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 1}));
    // A state added by hand starts clean. Copying it over Portrait carries the flag along, so the
    // red captured earlier is no longer applied and the green set below survives Use.
    s->AddState("Spare");
    s->CopyStateData("Spare", "Portrait");
    EXPECT_TRUE(s->FindState("Portrait")->clean);
    image->SetColor({0, 1, 0, 1});
    s->currentStateId = "Portrait";
    s->Use();
    EXPECT_EQ(image->GetColor(), (Color{0, 1, 0, 1}));
    // The destination must already exist; the copy does not create a state for an unknown id.
    EXPECT_THROW(s->CopyStateData("Portrait", "Nowhere"), SwitcherError);
}

TEST_F(SwitcherKindsTest, AKindWithoutItsTargetFails) {
    engine::SceneObject* o = Inactive("Bare");
    auto* s = Switched<TextSwitcher>(o);
    // The object is never activated, so no processing makes the states and the test adds the one
    // it needs.
    s->AddState("Portrait");
    // Clean states are not applied, so Use would not show that the target is needed. Clearing the
    // flag forces it to look for the label.
    s->states.back().clean = false;
    EXPECT_THROW(s->Use(), SwitcherError);
    EXPECT_THROW(s->Write(), SwitcherError);
    // The object gets no RectTransform, only the transform it has anyway. The rectangle kind must
    // refuse that and not capture it as if it were a rectangle.
    engine::SceneObject* plain = Inactive("Plain");
    auto* r = Switched<RectTransformSwitcher>(plain);
    r->AddState("Portrait");
    EXPECT_THROW(r->Write(), SwitcherError) << "a plain transform is not a rectangle";
}

TEST_F(SwitcherKindsTest, TheScrollKindResetsThePositionOnlyWhilePlaying) {
    engine::SceneObject* o = Inactive("Scroll");
    o->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 100});
    auto* scroll = o->AddComponent<engine::ScrollRect>();
    engine::SceneObject* content = engine::SceneObject::Create("Content", o);
    auto* contentRect = content->AddComponent<engine::RectTransform>();
    // The content is 300 wide and high in a view of 100, which leaves 200 to scroll on both axes.
    // Without that overflow a normalized position would have no range to move in.
    contentRect->SetSizeDelta({300, 300});
    scroll->SetContent(contentRect);
    auto* s = Switched<ScrollRectSwitcher>(o);
    o->SetActive(true);
    s->Write();
    // Moves the view away from the start so that the reset is visible. The same position is set
    // again before the second half, where it has to survive.
    scroll->SetNormalizedPosition({1, 1});
    s->Use();
    EXPECT_EQ(scroll->NormalizedPosition(), (Vector2{0, 0}));
    // Only the playing flag changes; the state and the call to Use stay the same, so the different
    // result comes from the flag alone.
    driver.App().SetPlaying(false);
    scroll->SetNormalizedPosition({1, 1});
    s->Use();
    EXPECT_EQ(scroll->NormalizedPosition(), (Vector2{1, 1}));
}

TEST_F(SwitcherKindsTest, TheTextKindPutsTheAuthoredTextBackOnEveryChange) {
    engine::SceneObject* o = Inactive("Label");
    auto* label = o->AddComponent<engine::Label>();
    label->SetText("세로");
    auto* s = Switched<TextSwitcher>(o);
    s->currentStateId.clear();
    // Both states are made by hand because the object is still inactive and Write needs the state
    // it captures into. The authored texts are the Korean words for portrait and landscape.
    s->AddState("Portrait");
    s->AddState("Landscape");
    s->currentStateId = "Portrait";
    s->Write();
    s->currentStateId = "Landscape";
    label->SetText("가로");
    s->Write();
    s->currentStateId = "Portrait";
    o->SetActive(true);
    // Stands for text that other code sets at run time. It is not captured, so the next change of
    // state replaces it with the stored text.
    label->SetText("set by code");
    // The test does not call Use. A screen wider than high makes the landscape state current, and
    // the switcher notices and applies it during the next frame.
    Screen(1920, 1080, 440);
    driver.Frame();
    EXPECT_EQ(label->Text(), "가로");
    label->SetText("set by code");
    Screen(1080, 1920, 440);
    driver.Frame();
    EXPECT_EQ(label->Text(), "세로");
}

TEST_F(SwitcherKindsTest, TemplatesHoldTheStatesWithNodeReferences) {
    RegisterLayoutComponentKinds();
    engine::TemplateParseResult r = engine::ParseWindowTemplate(R"({"name": "Win", "children": [
        {"name": "list", "components": [
            {"kind": "ScrollRect"},
            {"kind": "ScrollRectSwitcher", "statesSet": "PortraitLandscapePhoneTablet",
             "previousStatesSet": "PortraitLandscapePhoneTablet",
             "currentStateId": "PortraitPhone",
             "scrollRectStates": [{"id": "PortraitPhone", "clean": false, "content": "list/body", "vertical": true,
                                   "movementType": "CLAMPED", "elasticity": 0.25}]}],
         "children": [{"name": "body"}]},
        {"name": "grid", "components": [
            {"kind": "GridLayoutGroup"},
            {"kind": "GridLayoutGroupSwitcher", "gridStates": [
                {"id": "Portrait", "clean": false, "padding": {"left": 1, "right": 2, "top": 3, "bottom": 4},
                 "cellSize": [200, 250], "constraint": "FIXED_COLUMN_COUNT", "constraintCount": 4},
                {"id": "Landscape"}]}]}]})",
                                                                "Win.json");
    // Stops the test on a parse error, since r.value is dereferenced right after.
    ASSERT_TRUE(r) << r.error;
    engine::SceneObject* root = engine::InstantiateTemplate(*r.value, nullptr);
    EXPECT_TRUE(failures.empty()) << failures.front();
    auto* scroll = root->Find("list")->GetComponent<ScrollRectSwitcher>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->statesSet, StatesSet::PortraitLandscapePhoneTablet);
    const ScrollRectState& phone = *scroll->FindState("PortraitPhone");
    // The content is written as a path from the window's root and names a node that comes later in
    // the template, so it has to be resolved once the nodes exist. The body node lists no
    // components but still has a RectTransform to refer to.
    EXPECT_EQ(phone.content.Get(), root->Find("list/body")->GetComponent<engine::RectTransform>());
    EXPECT_EQ(phone.movementType, engine::ScrollRect::MovementType::CLAMPED);
    EXPECT_FLOAT_EQ(phone.elasticity, 0.25f);
    // The template lists one state only. The other three of the four-state set are added in
    // processing, and the authored one keeps its values.
    EXPECT_EQ(scroll->States().size(), 4u);
    auto* grid = root->Find("grid")->GetComponent<GridLayoutGroupSwitcher>();
    const GridLayoutGroupState& portrait = *grid->FindState("Portrait");
    EXPECT_EQ(portrait.padding, (engine::RectOffset{1, 2, 3, 4}));
    EXPECT_EQ(portrait.cellSize, (Vector2{200, 250}));
    EXPECT_EQ(portrait.constraintCount, 4);
    // Only the id was given for this state, so it stays clean and holds the kind's starting
    // values, which the checks below pin down.
    const GridLayoutGroupState& landscape = *grid->FindState("Landscape");
    EXPECT_TRUE(landscape.clean);
    EXPECT_EQ(landscape.cellSize, (Vector2{100, 100})) << "starting values where the template is silent";
    EXPECT_EQ(landscape.constraintCount, 2);
    EXPECT_EQ(root->Find("grid")->GetComponent<engine::GridLayoutGroup>()->CellSize(), (Vector2{200, 250}))
        << "the empty stored id made the first processing apply the portrait state";
}

// One row of the table. The components text is a JSON array that is pasted into a template, and
// the message is the text expected in the log.
struct BadStateCase {
    const char* name;
    const char* components;
    const char* message;
};

class SwitcherTemplateErrors : public SwitcherTest, public ::testing::WithParamInterface<BadStateCase> {};

TEST_P(SwitcherTemplateErrors, AreReportedWithTheTemplateName) {
    RegisterLayoutComponentKinds();
    engine::TemplateParseResult r =
        engine::ParseWindowTemplate(std::string(R"({"name": "Broken", "components": )") + GetParam().components + "}",
                                    "Broken.json");
    // The templates are valid JSON with mistakes in the component data, so parsing has to succeed.
    // The errors come up only when the template is instantiated, and they are logged, not thrown.
    ASSERT_TRUE(r) << r.error;
    engine::InstantiateTemplate(*r.value, nullptr);
    EXPECT_TRUE(Logged(GetParam().message)) << (failures.empty() ? std::string("nothing logged") : failures.front());
    EXPECT_TRUE(Logged("Broken"));
}

// Each row holds one mistake, so the expected message has one cause: a misspelled member, the
// number 1 for a boolean, an alignment name that does not exist, and so on. The lambda at the end
// turns the row's name into the test's name, so names must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SwitcherTemplateErrors,
    ::testing::Values(
        BadStateCase{"unknown_state_member",
                     R"([{"kind": "Image"}, {"kind": "ImageSwitcher", "imageStates": [{"id": "Portrait", "colour": [1, 0, 0]}]}])",
                     "unknown state member \"colour\""},
        BadStateCase{"wrong_value",
                     R"([{"kind": "Image"}, {"kind": "ImageSwitcher", "imageStates": [{"id": "Portrait", "raycastTarget": 1}]}])",
                     "\"raycastTarget\" has a wrong value"},
        BadStateCase{"unknown_enumeration_name",
                     R"([{"kind": "Label"}, {"kind": "TextSwitcher", "textStates": [{"id": "Portrait", "alignment": "MIDDLE"}]}])",
                     "\"alignment\" has a wrong value"},
        BadStateCase{"unknown_states_set", R"([{"kind": "Image"}, {"kind": "ImageSwitcher", "statesSet": "Sideways"}])",
                     "unknown states set \"Sideways\""},
        BadStateCase{"missing_target", R"([{"kind": "LayoutElementSwitcher"}])", "has no target component"},
        BadStateCase{"second_of_a_kind", R"([{"kind": "Image"}, {"kind": "ImageSwitcher"}, {"kind": "ImageSwitcher"}])",
                     "already has a ImageSwitcher"},
        BadStateCase{"missing_node",
                     R"([{"kind": "ScrollRect"}, {"kind": "ScrollRectSwitcher", "scrollRectStates": [{"id": "Portrait", "viewport": "nowhere"}]}])",
                     "no node \"nowhere\""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
