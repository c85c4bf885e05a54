// The costume visual table: searches in list order with exact names, the bundle of a part's path, the Idx a new row
// takes, and part sprites (whole texture, centre pivot) made once, shared, and made again once destroyed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "data/tables/VisualCostumeTable.h"
#include "engine/assets/Texture2D.h"
#include "engine/render/Sprite.h"
#include "engine/testing/TestDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderTestSupport.h"

namespace {

using CostumeRow = VisualCostumeTable::visual_costume_data;
using Part = VisualCostumeTable::costume_parts;

// Fills just the three fields the searches and the Idx calculation are checked on; the other
// fields keep their defaults.
CostumeRow MakeRow(int32_t idx, std::string name, COSTUME_EQUIP_TYPE type) {
    CostumeRow row;
    row.Idx = idx;
    row.Name = std::move(name);
    row.EquipType = type;
    return row;
}

// The id and slot are fixed fillers: the bundle name and sprite checks below vary the path alone.
Part MakePart(std::string path) {
    Part part;
    part.Id = 7;
    part.SlotType = COSTUME_SLOT_TYPE::body1;
    part.VisualSpritePath = std::move(path);
    return part;
}

TEST(VisualCostumeTable, SearchesTakeTheFirstRowWithTheExactName) {
    VisualCostumeTable table;
    // Two BODY rows share a name, so list order decides between them: the name search must give
    // 100001, and 100002 is reached by its Idx alone. The HAIR row shows that the type has to
    // match as well.
    table.SetRows({MakeRow(100001, "knight", COSTUME_EQUIP_TYPE::BODY), MakeRow(100002, "knight", COSTUME_EQUIP_TYPE::BODY),
                   MakeRow(700001, "knight", COSTUME_EQUIP_TYPE::HAIR)});
    // Asserted rather than expected, because the next line dereferences the result.
    ASSERT_NE(table.FindCostumeData("knight", COSTUME_EQUIP_TYPE::BODY), nullptr);
    EXPECT_EQ(table.FindCostumeData("knight", COSTUME_EQUIP_TYPE::BODY)->Idx, 100001);
    EXPECT_EQ(table.FindCostumeData("knight", COSTUME_EQUIP_TYPE::HAIR)->Idx, 700001);
    EXPECT_EQ(table.FindCostumeData("Knight", COSTUME_EQUIP_TYPE::BODY), nullptr) << "case matters";
    EXPECT_EQ(table.FindCostumeData("knight", COSTUME_EQUIP_TYPE::CAPE), nullptr);
    EXPECT_EQ(table.FindCostumeData(100002)->Idx, 100002);
    EXPECT_EQ(table.FindCostumeData(5), nullptr);
}

TEST(VisualCostumeTable, ANewRowsIdxFollowsItsTypesBlock) {
    VisualCostumeTable table;
    // With no rows the count is 0, which leaves the start of the HAIR block: 0 + 600000 + 100000 =
    // 700000.
    EXPECT_EQ(table.GetCostumeEquipTypeIdx(COSTUME_EQUIP_TYPE::HAIR), 6 * 100000 + 100000);
    std::vector<CostumeRow> rows;
    for (int i = 0; i < 4; ++i) rows.push_back(MakeRow(700000 + i, "hair_" + std::to_string(i), COSTUME_EQUIP_TYPE::HAIR));
    // A row of another type must not move the HAIR result. Four HAIR rows hold 700000 to 700003,
    // so the next Idx is 700004; counting the BODY row too would give 700005.
    rows.push_back(MakeRow(100000, "base", COSTUME_EQUIP_TYPE::BODY));
    table.SetRows(std::move(rows));
    EXPECT_EQ(table.GetCostumeEquipTypeIdx(COSTUME_EQUIP_TYPE::HAIR), 4 + 6 * 100000 + 100000);
}

TEST(VisualCostumeTable, ThePartsBundleIsTheTwoFoldersAboveTheFile) {
    struct Case {
        const char* path;
        const char* bundle;
    };
    // The two folders right above the file are joined and lower-cased, so Body and Knight give
    // "bodyknight" whatever stands before them. A path with a single folder has no such pair and
    // gives an empty name.
    const Case cases[] = {
        {"Assets/Costume/Body/Knight/knight_01", "bodyknight"},
        {"a/b/costume/body/knight/knight_01", "bodyknight"},
        {"Body/Knight/knight_01", "bodyknight"},
        {"a//b", "a"},         // empty pieces are kept: the second-last one is empty
        {"knight/knight_01", ""},
    };
    // Has to exist before the loop, since the report is logged while the names are being worked
    // out.
    LogCapture logs;
    for (const Case& c : cases) EXPECT_EQ(MakePart(c.path).GetBundleName(), c.bundle) << c.path;
    EXPECT_TRUE(logs.Contains("knight/knight_01")) << "a path without bundle folders is reported";
}

class VisualSprite : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceManager::CreateInstance(ResourceManagerDef{root / ""});
        AssetBundleManager::CreateInstance();
        AssetBundleManager::SetUseBundles(false);
    }
    /// A `w` x `h` PNG at the part's path below the resources folder.
    void WriteTexture(const std::string& path, int w, int h) {
        // An output stream does not create folders, so they are made first. The stream is a
        // temporary that closes at the end of its statement, so the PNG is complete on disk when
        // this returns.
        const std::filesystem::path file = root / (path + ".png");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << engine::Texture2D(w, h).EncodeToPNG();
    }
    void RemoveTexture(const std::string& path) { std::filesystem::remove(root / (path + ".png")); }

    // Built before SetUp runs, so the managers are created while the driver already exists.
    engine::testing::TestDriver driver;
    render_test::TempDir root;
    const std::string path = "Assets/Costume/Body/Knight/knight_01";
};

TEST_F(VisualSprite, IsTheWholeTexturePivotedAtItsCentreMadeOnce) {
    WriteTexture(path, 40, 24);
    const Part part = MakePart(path);
    const std::shared_ptr<engine::Sprite> sprite = part.VisualSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetRect(), (engine::Rect{0, 0, 40, 24}));
    EXPECT_EQ(sprite->Pivot(), (engine::Vector2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(sprite->PixelsPerUnit(), engine::Sprite::DefaultPixelsPerUnit);
    // Size in units is pixels divided by pixels per unit: 40 / 100 = 0.4 and 24 / 100 = 0.24.
    EXPECT_EQ(sprite->Bounds(), (engine::Vector2{0.4f, 0.24f}));
    ASSERT_NE(sprite->Texture(), nullptr);
    EXPECT_EQ(sprite->Texture()->Width(), 40);
    // With the file gone a fresh load could not succeed, so getting the same pointer back proves
    // the sprite was kept.
    RemoveTexture(path);
    EXPECT_EQ(part.VisualSprite(), sprite) << "the second call shares the first sprite without loading again";
}

TEST_F(VisualSprite, IsMadeAgainOnceTheEngineDestroyedIt) {
    WriteTexture(path, 8, 8);
    const Part part = MakePart(path);
    const std::shared_ptr<engine::Sprite> first = part.VisualSprite();
    ASSERT_NE(first, nullptr);
    // The shared pointer still holds the object after this, so a kept sprite being non-null is not
    // enough to reuse it; its destroyed state counts too.
    first->Destroy();
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(first->Texture(), nullptr);
    const std::shared_ptr<engine::Sprite> second = part.VisualSprite();
    ASSERT_NE(second, nullptr);
    // The first sprite is still held here, so its address cannot have been reused and differing
    // pointers do mean a new object.
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->IsDestroyed());
    EXPECT_EQ(second->GetRect(), (engine::Rect{0, 0, 8, 8}));
}

TEST_F(VisualSprite, FailsAndKeepsNothingWithoutATextureOrABundle) {
    LogCapture logs;
    const Part part = MakePart(path);
    EXPECT_EQ(part.VisualSprite(), nullptr);
    EXPECT_TRUE(logs.Contains("knight_01"));
    WriteTexture(path, 4, 4);
    // The same part is asked again, so a remembered failure would show up here as null.
    EXPECT_NE(part.VisualSprite(), nullptr) << "nothing was kept: the texture is found once it is there";

    const std::string shallow = "Knight/knight_01";
    // The texture does exist this time, which leaves the missing bundle name as the reason for the
    // null.
    WriteTexture(shallow, 4, 4);
    EXPECT_EQ(MakePart(shallow).VisualSprite(), nullptr) << "no bundle folders: no sprite";
}

TEST(Sprite, RefusesWhatItCannotShow) {
    auto texture = std::make_shared<const engine::Texture2D>(10, 10);
    // The rectangle may touch the edge: 2 + 8 = 10 is exactly the texture's size. Starting at 4
    // instead, as below, ends at 12 and is refused.
    EXPECT_NE(engine::Sprite::Create("s", texture, {2, 2, 8, 8}, {0, 0}), nullptr);
    EXPECT_EQ(engine::Sprite::Create("s", nullptr, {0, 0, 1, 1}, {0, 0}), nullptr);
    EXPECT_EQ(engine::Sprite::Create("s", std::make_shared<const engine::Texture2D>(0, 0), {0, 0, 0, 0}, {0, 0}), nullptr);
    EXPECT_EQ(engine::Sprite::Create("s", texture, {4, 4, 8, 8}, {0, 0}), nullptr) << "past the texture's edge";
    EXPECT_EQ(engine::Sprite::Create("s", texture, {0, 0, 0, 5}, {0, 0}), nullptr) << "no area";
    EXPECT_EQ(engine::Sprite::Create("s", texture, {0, 0, 5, 5}, {0, 0}, 0), nullptr) << "no scale";
}

} // namespace
