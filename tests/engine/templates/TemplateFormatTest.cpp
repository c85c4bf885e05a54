// Template files: what parses, what is refused with a message naming the place, and how a tree is built.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/WindowTemplate.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Checks the way from JSON text to a live object tree. ParseWindowTemplate gives either a tree of
// nodes or an error that starts with the file name, and InstantiateTemplate turns the nodes into
// scene objects, with registered kinds making their components. Nodes marked as templates are kept
// out of the tree and found by name for later copies. The tests that build objects keep a
// TestDriver alive throughout.
struct BadCase {
    const char* name;
    std::string json;
    const char* expected;
};

class TemplateRefusalTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(TemplateRefusalTest, IsRefusedWithAMessage) {
    TemplateParseResult r = ParseWindowTemplate(GetParam().json, "T.json");
    EXPECT_FALSE(r);
    // Only a fragment is matched, so the wording around it can change without breaking the test.
    EXPECT_NE(r.error.find(GetParam().expected), std::string::npos) << r.error;
    // With a start position of 0, rfind can match only at the very beginning, so this checks that
    // the message opens with the file name.
    EXPECT_EQ(r.error.rfind("T.json", 0), 0u) << r.error;
}

// Builds a root with a chain of depth nodes below it, each the only child of the one above.
// Nested(1) is a root "a" with one child "n" whose own child list is empty. The brackets balance,
// so a refusal is about depth and not about JSON syntax.
std::string Nested(int depth) {
    std::string s = R"({"name":"a","children":[)";
    for (int i = 0; i < depth; ++i) s += R"({"name":"n","children":[)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// Apart from the first row, every text is valid JSON, so the refusal comes from the template
// rules. "template" is an unknown member on the root but a known one on a child. In the last row
// the two "row" nodes have different parents, so template names must differ across the tree and
// not just among siblings. The row names become test names and have to be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateRefusalTest,
    ::testing::Values(BadCase{"NotJson", "{", "not valid JSON"},
                      BadCase{"NotObject", "[]", "must be an object"},
                      BadCase{"NoName", R"({"children":[]})", "\"name\""},
                      BadCase{"EmptyName", R"({"name":""})", "\"name\""},
                      BadCase{"UnknownMember", R"({"name":"a","colour":1})", "unknown member \"colour\""},
                      BadCase{"WrongFormat", R"({"format":2,"name":"a"})", "unsupported format"},
                      BadCase{"BadRect", R"({"name":"a","rect":{"size":[1]}})", "\"size\""},
                      BadCase{"UnknownRectMember", R"({"name":"a","rect":{"width":3}})", "unknown rect member"},
                      BadCase{"ComponentWithoutKind", R"({"name":"a","components":[{"color":1}]})", "\"kind\""},
                      BadCase{"ChildPathInMessage", R"({"name":"a","children":[{"name":"b","active":1}]})", "a/b"},
                      BadCase{"TooDeep", Nested(100), "nested too deeply"},
                      BadCase{"TemplateOnTheRoot", R"({"name":"a","template":true})", "unknown member \"template\""},
                      BadCase{"TemplateNotABool", R"({"name":"a","children":[{"name":"b","template":1}]})",
                              "\"template\" must be true or false"},
                      BadCase{"TwoTemplatesOfOneName",
                              R"({"name":"a","children":[{"name":"row","template":true},
                                 {"name":"x","children":[{"name":"row","template":true}]}]})",
                              "two template nodes named \"row\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateFormatTest, ReadsRectsComponentsAndChildOrder) {
    TemplateParseResult r = ParseWindowTemplate(R"({
        "format": 1, "name": "Root",
        "rect": {"anchorMin": [-1, 0], "anchorMax": [2, 1], "pivot": [0, 1], "position": [5, 6, 7], "size": [10, 20]},
        "components": [{"kind": "Image", "sprite": "panel", "color": "#FF000080"}],
        "children": [{"name": "b"}, {"name": "a", "active": false}]})",
                                                "Root.json");
    ASSERT_TRUE(r) << r.error;
    const TemplateNode& root = r.value->root;
    EXPECT_EQ(r.value->Name(), "Root");
    // Anchors outside 0 to 1 are kept as written, not clamped.
    EXPECT_EQ(root.rect.anchorMin, (Vector2{-1, 0}));
    EXPECT_EQ(root.rect.anchorMax, (Vector2{2, 1}));
    EXPECT_EQ(root.rect.position, (Vector3{5, 6, 7}));
    ASSERT_EQ(root.components.size(), 1u);
    EXPECT_EQ(root.components[0].kind, "Image");
    EXPECT_EQ(root.components[0].properties.GetString("sprite"), "panel");
    // The parser moves "kind" into its own field, so the properties hold only what the component
    // itself reads.
    EXPECT_FALSE(root.components[0].properties.Has("kind"));
    const Color c = root.components[0].properties.GetColor("color");
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6);
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0].name, "b");
    EXPECT_FALSE(root.children[1].active);
    // Root, "b" and the inactive "a" make 3; being inactive does not take a node out of the count.
    EXPECT_EQ(r.value->NodeCount(), 3u);
}

/// Records whether the whole tree existed when its creation hook ran.
class ProbeComponent : public Component {
public:
    size_t childrenAtCreate = 0;
    bool createdWhileRootActive = false;

protected:
    void OnCreate() override {
        // Recorded inside the hook because the children exist by the time the test looks, whatever
        // the order was.
        childrenAtCreate = Owner().ChildCount();
        createdWhileRootActive = Owner().ActiveInHierarchy();
    }
};

TEST(TemplateInstantiateTest, BuildsTheTreeBeforeAnyCreationHookAndLogsUnknownKinds) {
    engine::testing::TestDriver driver;
    // Must come before InstantiateTemplate, as a kind with no registration is logged as an error
    // and gets no component.
    TemplateKinds::Register("ProbeComponent", [](SceneObject& o, const TemplateValue&, TemplateBuildContext&) -> Component* {
        return o.AddComponent<ProbeComponent>();
    });
    // The parser accepts "NoSuchWidget"; an unknown kind comes to light only when the tree is
    // built.
    TemplateParseResult r = ParseWindowTemplate(R"({"name": "Win", "components": [{"kind": "ProbeComponent"}],
        "children": [{"name": "panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                      "components": [{"kind": "Image", "color": [0, 1, 0]}, {"kind": "NoSuchWidget"}]},
                     {"name": "hidden", "active": false}]})",
                                                "Win.json");
    ASSERT_TRUE(r) << r.error;
    std::vector<std::string> errors;
    // The handler writes to a local by reference, so it is removed right after the build. It
    // copies each text, because a string_view does not own its characters.
    const int id = Log::AddHandler([&](std::string_view text, std::string_view, LogType type) {
        if (type == LogType::Error) errors.emplace_back(text);
    });
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* root = InstantiateTemplate(*r.value, parent);
    Log::RemoveHandler(id);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Win");
    EXPECT_EQ(root->Parent(), parent);
    auto* probe = root->GetComponent<ProbeComponent>();
    ASSERT_NE(probe, nullptr);
    // Both "panel" and the inactive "hidden" must be attached before the root's hook runs.
    // Building components node by node on the way down would give 0 here.
    EXPECT_EQ(probe->childrenAtCreate, 2u);
    // The root must already be active in the hierarchy when its hook runs.
    EXPECT_TRUE(probe->createdWhileRootActive);
    SceneObject* panel = root->Find("panel");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetComponent<Image>(), nullptr);
    // A colour of three numbers gets an alpha of 1.
    EXPECT_EQ(panel->GetComponent<Image>()->GetColor(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(panel->GetComponent<RectTransform>()->AnchorMax(), (Vector2{1, 1}));
    // Find also reaches inactive children, otherwise this would dereference null.
    EXPECT_FALSE(root->Find("hidden")->ActiveSelf());
    EXPECT_EQ(FindNamedDescendant(*root, "hidden"), root->Find("hidden"));
    // One unknown kind gives exactly one error, naming the window and the kind, and the rest of
    // the tree is still built.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Win"), std::string::npos);
    EXPECT_NE(errors[0].find("NoSuchWidget"), std::string::npos);
}

TEST(TemplateInstantiateTest, TemplateNodesAreKeptForCopiesAndNodesAreNamedByPaths) {
    engine::testing::TestDriver driver;
    TemplateParseResult r = ParseWindowTemplate(R"({"name": "Win", "children": [
        {"name": "list", "children": [
            {"name": "label"},
            {"name": "row", "template": true, "rect": {"size": [300, 80]},
             "children": [{"name": "label"}, {"name": "cell", "template": true}]}]},
        {"name": "footer", "children": [{"name": "label"}]}]})",
                                                "Win.json");
    ASSERT_TRUE(r) << r.error;
    // Counted are Win, list, list/label, footer and footer/label. "row" and all below it are left
    // out.
    EXPECT_EQ(r.value->NodeCount(), 5u) << "template nodes are not part of the tree";
    std::shared_ptr<const WindowTemplate> row = r.value->FindTemplate("row");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Name(), "row");
    EXPECT_EQ(row->root.rect.size, (Vector2{300, 80}));
    EXPECT_EQ(r.value->FindTemplate("cell"), nullptr) << "a nested template node belongs to its own template";
    EXPECT_NE(row->FindTemplate("cell"), nullptr);

    SceneObject* root = InstantiateTemplate(*r.value, nullptr);
    // The marked node is not built with the window; it appears only when a copy is made.
    EXPECT_EQ(root->Find("list/row"), nullptr);
    // Pairs the parsed template with the tree built from it, so that one object can answer for
    // both nodes and templates.
    TemplateBuildContext context(*r.value, *root);
    // A path picks out the second "label", which a plain name would not reach.
    EXPECT_EQ(context.FindNode("footer/label"), root->Find("footer/label"));
    EXPECT_EQ(context.FindNode("label"), root->Find("list/label")) << "a plain name is the first of that name";
    EXPECT_EQ(context.FindNode("footer/none"), nullptr);
    // Compares pointers: the context hands out the same shared template, not a copy.
    EXPECT_EQ(context.FindTemplate("row"), row);

    // A template node is a complete WindowTemplate, so copies are made by the same call as a
    // window, with its own rect and children.
    SceneObject* copy = InstantiateTemplate(*row, root);
    EXPECT_EQ(copy->Name(), "row");
    EXPECT_NE(copy->Find("label"), nullptr);
    EXPECT_EQ(copy->GetComponent<RectTransform>()->SizeDelta(), (Vector2{300, 80}));
}

} // namespace
