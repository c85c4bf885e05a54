// Region attachments and the skeleton renderer: quad corners from size, rotation and trimmed regions, re-pointing
// at a region, skins copied for repacking, and the mesh a posed skeleton gives.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <ostream>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Attachment.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/anim/Skin.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "tests/support/MannequinFixture.h"

using namespace engine;

namespace {

using Corners = std::array<float, RegionAttachment::VertexFloats>;

// Fields that a case does not list, such as the scale on y, keep the attachment's defaults.
struct OffsetCase {
    const char* name;
    float x, y, rotation, scaleX, width, height;
    // Trimmed region: offset, trimmed size, original size (0: no region).
    float offsetX, offsetY, regionWidth, regionHeight, originalWidth, originalHeight;
    // Four x, y pairs, eight floats in all. The texture coordinates and the mesh vertices use the
    // same corner order, so the three must change together.
    Corners corners; // bottom-left, upper-left, upper-right, bottom-right
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

// In moved_and_scaled the half width 1 doubles to 2 around x = 3, giving 1 to 5. In
// turned_a_quarter the corner (-1, -0.5) turns to (0.5, -1). In trimmed one pixel is 2 / 100 =
// 0.02 units, so the left edge is -1 + 20 * 0.02 = -0.6 and the right one is -0.6 + 60 * 0.02 =
// 0.6.
const OffsetCase kOffsets[] = {
    {"centred", 0, 0, 0, 1, 2, 1, 0, 0, 0, 0, 0, 0, {-1, -0.5f, -1, 0.5f, 1, 0.5f, 1, -0.5f}},
    {"moved_and_scaled", 3, 1, 0, 2, 2, 1, 0, 0, 0, 0, 0, 0, {1, 0.5f, 1, 1.5f, 5, 1.5f, 5, 0.5f}},
    {"turned_a_quarter", 0, 0, 90, 1, 2, 1, 0, 0, 0, 0, 0, 0, {0.5f, -1, -0.5f, -1, -0.5f, 1, 0.5f, 1}},
    // A 100 x 50 picture trimmed to its 60 x 30 middle, shown 2 x 1 units.
    {"trimmed", 0, 0, 0, 1, 2, 1, 20, 10, 60, 30, 100, 50, {-0.6f, -0.3f, -0.6f, 0.3f, 0.6f, 0.3f, 0.6f, -0.3f}},
};

class RegionOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(RegionOffsets, PlaceTheQuadOnItsBone) {
    const OffsetCase& c = GetParam();
    RegionAttachment a("a");
    a.x = c.x;
    a.y = c.y;
    a.rotation = c.rotation;
    a.scaleX = c.scaleX;
    a.width = c.width;
    a.height = c.height;
    a.regionOffsetX = c.offsetX;
    a.regionOffsetY = c.offsetY;
    a.regionWidth = c.regionWidth;
    a.regionHeight = c.regionHeight;
    a.regionOriginalWidth = c.originalWidth;
    a.regionOriginalHeight = c.originalHeight;
    // Works out the corners from the fields set above, so it has to come after the last of them.
    a.UpdateOffset();
    for (size_t i = 0; i < c.corners.size(); ++i) EXPECT_NEAR(a.Offsets()[i], c.corners[i], 1e-5f) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, RegionOffsets, ::testing::ValuesIn(kOffsets),
                         [](const ::testing::TestParamInfo<OffsetCase>& info) { return std::string(info.param.name); });

TEST(RegionAttachment, RePointingTakesTheRegionsCoordinatesTrimAndSize) {
    RegionAttachment a("w_1hd");
    a.width = 2;
    a.height = 1;
    auto region = std::make_shared<AtlasRegion>();
    region->id = 2000000;
    region->width = 60;
    region->height = 30;
    region->originalWidth = 100;
    region->originalHeight = 50;
    region->offsetX = 20;
    region->offsetY = 10;
    region->u = 0.25f;
    region->v = 0.5f;
    region->u2 = 0.75f;
    region->v2 = 1;
    // No UpdateOffset follows: taking a region also works out the corners again. These are the
    // numbers of the trimmed case above, hence the same left edge at -0.6.
    ASSERT_TRUE(a.SetRegion(region));
    EXPECT_TRUE(a.HasRegion());
    EXPECT_EQ(a.Region()->id, 2000000);
    EXPECT_NEAR(a.Offsets()[0], -0.6f, 1e-5f);
    // The bottom corners take v2 and the upper ones v, since v grows downwards in the picture. The
    // values are exact in binary and are passed on unchanged, so they can be compared without a
    // tolerance.
    const Corners straight{0.25f, 1, 0.25f, 0.5f, 0.75f, 0.5f, 0.75f, 1};
    for (size_t i = 0; i < straight.size(); ++i) EXPECT_EQ(a.UVs()[i], straight[i]) << i;
    // The attachment shares this region object, but its coordinates are worked out when a region
    // is set. The region is therefore handed over again after the change.
    region->rotate = true;
    ASSERT_TRUE(a.SetRegion(region));
    // Each corner now has the coordinates of the corner before it in the list, and the first has
    // those of the last. The bottom-left corner, for example, takes (0.75, 1) from the
    // bottom-right.
    const Corners turned{0.75f, 1, 0.25f, 1, 0.25f, 0.5f, 0.75f, 0.5f};
    for (size_t i = 0; i < turned.size(); ++i) EXPECT_EQ(a.UVs()[i], turned[i]) << i;

    EXPECT_FALSE(a.SetRegion(nullptr));
    EXPECT_EQ(a.Region(), region) << "a refused re-point leaves the attachment as it was";
}

TEST(SkinCopies, AreIndependentOfTheSkinTheyCameFromButShareRegions) {
    auto data = fixtures::Mannequin();
    const Skin& source = *data->DefaultSkin();
    auto region = std::make_shared<AtlasRegion>();
    // Gives the source a region before copying, so that the test can tell a shared region from a
    // missing one.
    std::static_pointer_cast<RegionAttachment>(source.GetAttachment(0, "body"))->SetRegion(region);

    Skin copy("Collected skin");
    copy.CopySkin(source);
    // The loop below indexes both skins by the same count, so a mismatch has to stop the test
    // here.
    ASSERT_EQ(copy.Count(), source.Count());
    for (size_t i = 0; i < copy.Count(); ++i) {
        EXPECT_EQ(copy.Entries()[i].slotIndex, source.Entries()[i].slotIndex);
        EXPECT_EQ(copy.Entries()[i].name, source.Entries()[i].name);
        // Different pointers mean that each copied entry has an attachment of its own. The region
        // inside is still the same object, as checked below, so changing that region affects both
        // skins.
        EXPECT_NE(copy.Entries()[i].attachment, source.Entries()[i].attachment);
    }
    auto body = std::static_pointer_cast<RegionAttachment>(copy.GetAttachment(0, "body"));
    EXPECT_EQ(body->Region(), region);
    // Resizing the copy must not reach the source, which is what lets a copied skin be repacked on
    // its own.
    body->width = 9;
    EXPECT_NE(std::static_pointer_cast<RegionAttachment>(source.GetAttachment(0, "body"))->width, 9);

    Skin shared("Equips");
    // In contrast to CopySkin, this adds the very same attachment objects, so a change made
    // through one skin shows in the other.
    shared.AddSkin(source);
    EXPECT_EQ(shared.GetAttachment(0, "body"), source.GetAttachment(0, "body"));
    // Setting an entry again keeps its place; removing one keeps the order of the rest.
    shared.SetAttachment(0, "body", body);
    EXPECT_EQ(shared.Entries()[0].attachment, body);
    EXPECT_TRUE(shared.RemoveAttachment(1, "face"));
    // Removing an entry that is already gone reports false and changes nothing.
    EXPECT_FALSE(shared.RemoveAttachment(1, "face"));
    // "face_hit" moves up into the place that "face" left.
    EXPECT_EQ(shared.Entries()[1].name, "face_hit");
    shared.Clear();
    EXPECT_TRUE(shared.Empty());
}

class SkeletonRendering : public ::testing::Test {
protected:
    engine::testing::TestDriver driver;
};

TEST_F(SkeletonRendering, TheMeshHoldsAQuadPerShownRegionInDrawOrderWithItsColours) {
    SceneObject* o = SceneObject::Create("Mannequin");
    auto* renderer = o->AddComponent<SkeletonRenderer>();
    renderer->SetSkeletonData(fixtures::Mannequin());
    renderer->Initialize(false);
    Skeleton* skeleton = renderer->GetSkeleton();
    ASSERT_TRUE(skeleton);
    // Builds the mesh by hand, so the test does not depend on a frame being run.
    renderer->UpdateMesh();
    const SkeletonMesh& mesh = renderer->Mesh();
    // Three slots each show a region, with four vertices and six indices per quad.
    ASSERT_EQ(mesh.vertices.size(), 12u);
    ASSERT_EQ(mesh.triangles.size(), 18u);
    // The indices of the second quad start at its own first vertex, 4, because they count through
    // the whole mesh and not from zero in each quad.
    EXPECT_EQ(mesh.triangles[6], 4u);
    // body: 0.4 x 0.6 centred 0.3 above the hip at (0, 1).
    EXPECT_NEAR(mesh.vertices[0].position.x, -0.2f, 1e-6f);
    EXPECT_NEAR(mesh.vertices[0].position.y, 1.0f, 1e-6f);
    // Vertex 2 is the upper-right corner: 1 for the hip, 0.3 up to the centre and half the height
    // of 0.6.
    EXPECT_NEAR(mesh.vertices[2].position.y, 1.6f, 1e-6f);
    EXPECT_EQ(mesh.vertices[0].color, Color(0x40 / 255.0f, 0x60 / 255.0f, 0xc0 / 255.0f, 1));
    // The face slot's colour tints its attachment.
    EXPECT_EQ(mesh.vertices[4].color, Color(1, 128 / 255.0f, 128 / 255.0f, 1));
    // sword on the hand (arm turned 90 degrees): it points up from (0.5, 1.25).
    EXPECT_NEAR(mesh.vertices[8].position.x, 0.55f, 1e-5f);
    // Turned by 90 degrees, the sword's own x axis points up. Its right edge lies 0.5 from the
    // hand, so it reaches 1.25 + 0.5 = 1.75, while half its thickness of 0.1 gives the x of 0.55
    // above.
    EXPECT_NEAR(mesh.vertices[10].position.y, 1.75f, 1e-5f);
    // An attachment without a texture still gets its quad, and its texture entry is null.
    EXPECT_EQ(mesh.quadTextures[2], nullptr);

    // A faded skeleton draws nothing; an emptied slot drops its quad.
    skeleton->GetColor().a = 0;
    // Changes to the skeleton show in the mesh only once it is rebuilt.
    renderer->UpdateMesh();
    EXPECT_TRUE(renderer->Mesh().vertices.empty());
    skeleton->GetColor().a = 1;
    skeleton->SetAttachment("face", "");
    renderer->UpdateMesh();
    EXPECT_EQ(renderer->Mesh().vertices.size(), 8u);
}

TEST_F(SkeletonRendering, InitializeBuildsOnceUnlessToldToOverwriteAndTheMeshIsRebuiltAfterEachFrame) {
    SceneObject* o = SceneObject::Create("Mannequin");
    auto* renderer = o->AddComponent<SkeletonRenderer>();
    // Even a forced build makes nothing while there is no data to build from.
    renderer->Initialize(true);
    EXPECT_EQ(renderer->GetSkeleton(), nullptr) << "no data, no skeleton";
    renderer->SetSkeletonData(fixtures::Mannequin());
    renderer->Initialize(false);
    Skeleton* first = renderer->GetSkeleton();
    ASSERT_TRUE(first);
    // Serves as a mark: it survives if the skeleton is kept and is gone if it is rebuilt.
    first->FindBone("hip")->Pose().x = 3;
    renderer->Initialize(false);
    EXPECT_EQ(renderer->GetSkeleton()->FindBone("hip")->Pose().x, 3);
    // This line and the next three disturb the colour, the time, an attachment and a slot colour.
    // A rebuild that reuses the old object has to reset them all.
    first->GetColor().a = 0.5f;
    first->Update(2);
    first->SetAttachment("face", "");
    first->FindSlot("face")->SetColor(Color(0, 0, 0, 1));
    renderer->Initialize(true);
    // Fetched again because the forced build may have replaced the object that the earlier pointer
    // refers to.
    Skeleton* again = renderer->GetSkeleton();
    EXPECT_EQ(again->FindBone("hip")->Pose().x, 0) << "rebuilt in the setup pose";
    // Whether the old skeleton is reused or not, it is what a new one of the same data would be.
    Skeleton fresh(fixtures::Mannequin());
    EXPECT_EQ(again->GetColor(), fresh.GetColor());
    EXPECT_EQ(again->Time(), 0);
    EXPECT_EQ(again->GetSkin(), nullptr);
    ASSERT_EQ(again->Slots().size(), fresh.Slots().size());
    for (size_t i = 0; i < fresh.Slots().size(); ++i) {
        EXPECT_EQ(again->Slots()[i].GetColor(), fresh.Slots()[i].GetColor()) << i;
        // Compares only whether something is shown, not which object, so the two skeletons need
        // not share their attachments.
        EXPECT_EQ(static_cast<bool>(again->Slots()[i].GetAttachment()),
                  static_cast<bool>(fresh.Slots()[i].GetAttachment())) << i;
    }
    // No call to UpdateWorldTransform is made here for either skeleton, so a new one and a rebuilt
    // one must both start with matching world values.
    EXPECT_FLOAT_EQ(again->FindBone("hip")->WorldX(), fresh.FindBone("hip")->WorldX());

    const int64_t before = renderer->MeshUpdateCount();
    driver.Frames(3);
    // Counted as a difference, since the mesh may have been built before. Exactly one build per
    // frame is expected.
    EXPECT_EQ(renderer->MeshUpdateCount(), before + 3);

    MaterialPropertyBlock block;
    block.SetColor("_Black", Color(1, 0, 0, 1));
    block.SetColor("_Black", Color(0, 0, 0, 1));
    renderer->SetPropertyBlock(block);
    // Setting a name twice keeps the later colour.
    EXPECT_EQ(renderer->PropertyBlock().GetColor("_Black"), Color(0, 0, 0, 1));
    // A name that was never set gives no value at all, which differs from giving black or white.
    EXPECT_EQ(renderer->PropertyBlock().GetColor("_Color"), std::nullopt);
    renderer->SetMeshVisible(false);
    EXPECT_FALSE(renderer->IsMeshVisible());
}

TEST(MaterialPropertyBlock, KeepsOneColourPerNamePastItsInlineRoom) {
    struct Case {
        const char* name;
        Color first;
        Color second;
    };
    // More names than the block holds inline, one too long for a short string, and names differing only at the end.
    const Case cases[] = {
        {"_Color", Color(1, 0, 0, 1), Color(0, 1, 0, 1)},
        {"_Black", Color(0, 0, 0, 1), Color(0.2f, 0.2f, 0.2f, 1)},
        {"_Rim", Color(0, 0, 1, 1), Color(0, 0, 0.5f, 1)},
        {"_Fill", Color(1, 1, 0, 1), Color(1, 1, 1, 1)},
        {"_Fill2", Color(0, 1, 1, 1), Color(0, 0, 0, 0)},
        {"_AVeryLongColourNameIndeed", Color(0.5f, 0, 0, 1), Color(0, 0.5f, 0, 1)},
    };
    // Keeps the test honest: if the inline room grew to hold all the cases, the path past it would
    // no longer be tried and the build would stop here.
    static_assert(std::size(cases) > MaterialPropertyBlock::InlineColors);
    MaterialPropertyBlock block;
    EXPECT_TRUE(block.Empty());
    for (const Case& c : cases) block.SetColor(c.name, c.first);
    EXPECT_FALSE(block.Empty());
    for (const Case& c : cases) EXPECT_EQ(block.GetColor(c.name), c.first) << c.name;
    // Overwrites names stored inside and beyond the inline room. If setting a colour added a
    // second entry instead, a lookup could still find the first one.
    for (const Case& c : cases) block.SetColor(c.name, c.second);
    // Taken after the second colours and before the clear below, so it can show that copies do not
    // share storage.
    const MaterialPropertyBlock copy = block;
    for (const Case& c : cases) {
        EXPECT_EQ(block.GetColor(c.name), c.second) << c.name;
        EXPECT_EQ(copy.GetColor(c.name), c.second) << c.name;
    }
    // "_Fil" is the beginning of two stored names, so a comparison that stopped at the shorter
    // length would wrongly find one.
    EXPECT_EQ(block.GetColor("_Fil"), std::nullopt);

    // Cleared, nothing is found, also where a name kept its storage; the names set again are found.
    block.Clear();
    EXPECT_TRUE(block.Empty());
    for (const Case& c : cases) EXPECT_EQ(block.GetColor(c.name), std::nullopt) << c.name;
    block.SetColor("_Black", Color(0, 0, 0, 1));
    EXPECT_EQ(block.GetColor("_Black"), Color(0, 0, 0, 1));
    // Setting one name after a clear must not bring back the old colours of the others.
    EXPECT_EQ(block.GetColor("_Color"), std::nullopt);
    EXPECT_EQ(copy.GetColor("_Color"), cases[0].second) << "a copy is its own";
}

} // namespace
