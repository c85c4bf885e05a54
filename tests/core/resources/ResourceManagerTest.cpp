// The asset loader: bundle-first lookups under BundlesPack, the path cache, built-in fallback, and name rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/resources/AssetBundleManager.h"
#include "core/resources/DataLoadManager.h"
#include "core/resources/ResourceManager.h"
#include "engine/testing/TestDriver.h"

namespace {

// Each test runs against its own small tree on disk: one built-in table whose content says
// "builtin", a settings file, and an empty bundles folder that a test fills through WriteBundle.
// The driver is built with the fixture object, so it exists before SetUp creates the managers and
// is still there when TearDown removes the files.
class ResourceLoading : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("resources_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "builtin/tables");
        std::filesystem::create_directories(root / "builtin/ScriptableObject");
        std::filesystem::create_directories(root / "bundles");
        std::ofstream(root / "builtin/tables/Item.xml") << "<rows>builtin</rows>";
        std::ofstream(root / "builtin/ScriptableObject/SystemEnvironment.json") << "{}";
        ResourceManager::CreateInstance(ResourceManagerDef{root / "builtin"});
        AssetBundleManager::CreateInstance(AssetBundleManagerDef{root / "bundles"});
        // The switch is set on the class, and the tests that turn it on do not turn it off, so
        // each test of the fixture starts here from built-in files only.
        AssetBundleManager::SetUseBundles(false);
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
    }
    // Takes the file name from AssetBundleData instead of spelling it out, so the file lies where
    // a lookup for the same name, type and static flag expects it. The ASSERT_TRUE in here ends
    // only this helper on a failed write; the calling test still runs on.
    void WriteBundle(const std::string& name, AssetBundleType type, bool isStatic,
                     std::initializer_list<std::pair<std::string, std::string>> assets) {
        engine::AssetBundleWriter writer;
        for (const auto& [n, b] : assets) writer.Add(n, b);
        ASSERT_TRUE(writer.Write(root / "bundles" / AssetBundleData(nullptr, name, type, isStatic).GetAssetBundleName()));
    }
    std::filesystem::path root;
    engine::testing::TestDriver driver;
};

TEST_F(ResourceLoading, DefaultPackReadsBuiltInsAndIgnoresBundles) {
    // The bundle holds the same table with other content, so the bytes read back tell which source
    // served the request.
    WriteBundle("tablescriptableobject", AssetBundleType::ScriptableObject, false, {{"t/item.xml", "<rows>bundle</rows>"}});
    auto asset = ResourceManager::Instance().LoadByOnBundle("TableScriptableObject/Item", "tablescriptableobject",
                                                            AssetBundleType::ScriptableObject);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->Bytes(), "<rows>builtin</rows>");
    EXPECT_EQ(ResourceManager::Instance().Load("TableScriptableObject/Nope", AssetBundleType::ScriptableObject), nullptr);
}

TEST_F(ResourceLoading, BundlesPackPrefersTheBundleAndLoadsDynamicBundleFilesOnDemand) {
    AssetBundleManager::SetUseBundles(true);
    // itemx.xml comes first and shares the prefix "item", so a lookup that compared only the
    // beginning of names would return "wrong". "Item" still has to find "item.xml", so letter case
    // and extension must not matter.
    WriteBundle("tablescriptableobject", AssetBundleType::ScriptableObject, false,
                {{"t/itemx.xml", "wrong"}, {"t/item.xml", "<rows>bundle</rows>"}});
    auto& resources = ResourceManager::Instance();
    auto asset = resources.LoadByOnBundle("TableScriptableObject/Item", "tablescriptableobject", AssetBundleType::ScriptableObject);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->Bytes(), "<rows>bundle</rows>");
    // The test does not register the bundle itself, so finding it here shows that the load added
    // it.
    EXPECT_TRUE(AssetBundleManager::Instance().ExistAssetBundle("TableScriptableObject", AssetBundleType::ScriptableObject));
    // Load by path: the bundle named by the last segment serves its first asset of the kind.
    WriteBundle("gacha", AssetBundleType::Atlas, false, {{"x/readme.txt", "no"}, {"x/gacha.atlas", "first"}, {"x/other.atlas", "second"}});
    auto atlas = resources.Load("Texture/Gacha/Gacha", AssetBundleType::Atlas);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->Bytes(), "first");
}

TEST_F(ResourceLoading, SettingsAssetComesOnlyFromThePathCache) {
    auto& resources = ResourceManager::Instance();
    // SetUp wrote the settings file among the built-ins, yet Load by this name gives null until an
    // asset has been cached under it.
    EXPECT_EQ(resources.Load(ResourceManager::SettingsAssetName, AssetBundleType::ScriptableObject), nullptr);
    auto settings = resources.LoadBuiltIn(ResourceManager::SettingsAssetPath, AssetBundleType::ScriptableObject);
    ASSERT_TRUE(settings);
    resources.Cached(ResourceManager::SettingsAssetName, settings);
    // A second Cached under a taken name does not replace the entry: the Load after it still
    // returns the first pointer. Remove then empties the name, and Load is back to null.
    resources.Cached(ResourceManager::SettingsAssetName, resources.LoadBuiltIn("TableScriptableObject/Item", AssetBundleType::XML));
    EXPECT_EQ(resources.Load(ResourceManager::SettingsAssetName, AssetBundleType::ScriptableObject), settings);
    resources.Remove(ResourceManager::SettingsAssetName);
    EXPECT_EQ(resources.Load(ResourceManager::SettingsAssetName, AssetBundleType::ScriptableObject), nullptr);
}

TEST_F(ResourceLoading, StaticBundlesWinOverDynamicOnesOfTheSameName) {
    AssetBundleManager::SetUseBundles(true);
    auto& bundles = AssetBundleManager::Instance();
    auto dynamicData = std::make_shared<AssetBundleData>(nullptr, "Shared", AssetBundleType::Audio, false);
    auto staticData = std::make_shared<AssetBundleData>(nullptr, "shared", AssetBundleType::Audio, true);
    bundles.AddAssetBundle(dynamicData);
    bundles.AddAssetBundle(staticData);
    EXPECT_EQ(bundles.GetAssetBundle("shared", AssetBundleType::Audio), staticData.get());
    // The lookup wants the name in lower case, though a bundle may be created with capitals.
    // GetAssetBundleNameFromPath already returns that form, "gacha" for "Texture/Gacha/Gacha".
    EXPECT_EQ(bundles.GetAssetBundle("Shared", AssetBundleType::Audio), nullptr);
    EXPECT_EQ(bundles.GetAssetBundle("shared", AssetBundleType::Prefab), nullptr);
    EXPECT_EQ(dynamicData->GetAssetBundleName(), "shared.2.1.bundle");
    EXPECT_EQ(bundles.GetAssetBundleNameFromPath("Texture/Gacha/Gacha"), "gacha");
}

TEST(AssetNameRules, TypeExtensions) {
    struct Case {
        AssetBundleType type;
        const char* name;
        bool matches;
        const char* cut;
    };
    // A mismatch gives an empty cut, but an empty cut does not prove a mismatch: Text matches
    // "notes.txt" and still yields "". A repeated extension is removed entirely, "a.png.png" to
    // "a". Max and the out-of-range value 42 simply do not match and raise no error.
    for (const Case c : {Case{AssetBundleType::Audio, "bgm/town.mp3", true, "bgm/town"},
                         Case{AssetBundleType::Audio, "fx.wav", true, "fx"}, Case{AssetBundleType::Audio, "fx.ogg", false, ""},
                         Case{AssetBundleType::Sprite, "a.png.png", true, "a"}, Case{AssetBundleType::Text, "notes.txt", true, ""},
                         Case{AssetBundleType::ScriptableObject, "item.xml", true, "item"},
                         Case{AssetBundleType::Max, "item.xml", false, ""}, Case{static_cast<AssetBundleType>(42), "x.png", false, ""}}) {
        EXPECT_EQ(ResourceManager::IsMatchedAssetType(c.type, c.name), c.matches) << c.name;
        EXPECT_EQ(ResourceManager::RemoveBundleType(c.name, c.type), c.cut) << c.name;
    }
}

TEST_F(ResourceLoading, AFileWrittenWhileNoticesAreHeldMovesTheGenerationWhenTheLastHoldEnds) {
    ResourceManager& resources = ResourceManager::Instance();
    resources.WatchForAssets("Sounds/FX/slash");
    const uint64_t before = resources.AssetGeneration();
    {
        const ResourceManager::FolderNoticeHold outer;
        // This first ask under the hold uses up its one reading of the notices, so the file
        // written next stays unseen until the hold ends.
        EXPECT_EQ(resources.AssetGeneration(), before);
        std::filesystem::create_directories(root / "builtin/Sounds/FX");
        std::ofstream(root / "builtin/Sounds/FX/slash.wav") << "x";
        {
            const ResourceManager::FolderNoticeHold inner;
            EXPECT_EQ(resources.AssetGeneration(), before) << "the notices are read once a hold";
        }
        EXPECT_EQ(resources.AssetGeneration(), before) << "an inner hold's end keeps the outer one";
        resources.Cached("Sounds/FX/parry",
                         std::make_shared<engine::Asset>("parry", engine::AssetKind::AudioClip, std::string("x"),
                                                         "memory"));
        EXPECT_GT(resources.AssetGeneration(), before) << "a cache entry moves it at once";
    }
    const uint64_t after = resources.AssetGeneration();
    // One step of the counter is allowed for the cache entry, so more than before + 1 is needed to
    // show that the file's notice counted as well.
    EXPECT_GT(after, before + 1) << "the file's notice is read once the hold ends";
    EXPECT_EQ(resources.AssetGeneration(), after);
}

TEST(DataLoadLists, NamesPerPoolOnceEach) {
    engine::testing::TestDriver driver;
    DataLoadManager::CreateInstance();
    auto& data = DataLoadManager::Instance();
    // Names are refused until LoadGameData has run; the same call succeeds right after it. A false
    // result can therefore mean too early as well as already listed.
    EXPECT_FALSE(data.AddDataName(GameBundleIds::Actor, "knight"));
    EXPECT_TRUE(data.LoadGameData());
    EXPECT_TRUE(data.AddDataName(GameBundleIds::Actor, "knight"));
    EXPECT_FALSE(data.AddDataName(GameBundleIds::Actor, "knight"));
    EXPECT_EQ(data.GetGameDatas(GameBundleIds::Actor), std::vector<std::string>{"knight"});
    EXPECT_TRUE(data.GetGameDatas(GameBundleIds::Ui).empty());
    data.ClearDataName();
    EXPECT_TRUE(data.GetGameDatas(GameBundleIds::Actor).empty());
}

} // namespace
