// The atlas cache: sprites by atlas and name, loading once, and late-binding requests answered in order —
// from the built-in resources, and under bundles once the atlas's bundle has been registered.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/atlas/AtlasManager.h"
#include "core/atlas/AtlasSpriteSource.h"
#include "core/resources/AssetBundleData.h"
#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteSource.h"
#include "engine/testing/TestDriver.h"

namespace {

// One 64x32 sprite. Its page picture is not written to disk by these tests, which is enough for
// looking up sprites but not for reading pixels.
constexpr const char* kGacha =
    R"({"name":"Gacha","pages":["Gacha_0.png"],"sprites":[{"name":"banner","page":0,"x":0,"y":0,"w":64,"h":32}]})";

class Atlases : public ::testing::Test {
protected:
    // Builds a fresh set of managers over empty folders for each test; the exact load counts
    // checked below rely on starting from zero.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name is part of the path, so files written by one test cannot turn up in
        // another.
        root = std::filesystem::temp_directory_path() / ("atlases_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::create_directories(root / "builtin");
        std::filesystem::create_directories(root / "bundles");
        WriteBuiltIn("Gacha", kGacha);
        ResourceManager::CreateInstance(ResourceManagerDef{root / "builtin"});
        AssetBundleManager::CreateInstance(AssetBundleManagerDef{root / "bundles"});
        // The switch is static and one test turns it on, so each set-up turns it off again.
        AssetBundleManager::SetUseBundles(false);
        AtlasManager::CreateInstance();
        // Keeps errors only, copying the text because the view need not outlive the call.
        hook = engine::Log::AddHandler([this](std::string_view text, std::string_view, engine::LogType type) {
            if (type == engine::LogType::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to be gone before the fixture is destroyed.
        engine::Log::RemoveHandler(hook);
        std::filesystem::remove_all(root);
    }
    // Puts the file where the manager looks: "Gacha" becomes Texture/Gacha/Gacha.atlas under the
    // built-in root. The temporary stream closes at the end of its statement, so the file is
    // complete before a load reads it.
    void WriteBuiltIn(const std::string& atlas, const std::string& json) {
        const auto folder = root / "builtin/Texture" / atlas;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (atlas + ".atlas")) << json;
    }
    /// A request through the engine's late-binding entry, recording what each callback got.
    void Request(const std::string& name, std::string tag) {
        // The engine must accept the request even when the name turns out to be bad. The tag is
        // captured by value since the answer may come frames later.
        ASSERT_TRUE(engine::SpriteAtlasRequests::Request(name, [this, tag](engine::SpriteAtlasPtr atlas) {
            answers.push_back(tag);
            received.push_back(std::move(atlas));
        }));
    }

    // Declared first, so it exists before the managers are created in `SetUp` and is destroyed
    // after the other members.
    engine::testing::TestDriver driver{0.02};
    std::filesystem::path root;
    std::vector<std::string> errors;
    std::vector<std::string> answers;
    // Filled together with `answers`, so the same index in both belongs to the same callback.
    std::vector<engine::SpriteAtlasPtr> received;
    int hook = 0;
};

TEST_F(Atlases, SpritesComeFromAnAtlasLoadedOnce) {
    auto& atlases = AtlasManager::Instance();
    // The two end markers of the enum are turned away before any load is tried, which is why the
    // count stays at 0.
    EXPECT_FALSE(atlases.GetSprite(SPRITE_ATLAS_TYPE::NONE, "banner"));
    EXPECT_FALSE(atlases.GetSprite(SPRITE_ATLAS_TYPE::MAX, "banner"));
    EXPECT_EQ(atlases.LoadCount(), 0);

    auto banner = atlases.GetSprite(SPRITE_ATLAS_TYPE::Gacha, "banner");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->width, 64);
    EXPECT_EQ(banner->height, 32);
    // A sprite missing from a cached atlas does not cause another load: the count is still 1 two
    // lines on.
    EXPECT_FALSE(atlases.GetSprite(SPRITE_ATLAS_TYPE::Gacha, "nothing"));
    EXPECT_TRUE(atlases.IsCachedSpriteAtlas(SPRITE_ATLAS_TYPE::Gacha));
    EXPECT_EQ(atlases.LoadCount(), 1);
    EXPECT_EQ(atlases.GetSpriteAltas("Gacha"), atlases.GetSpriteAltas(SPRITE_ATLAS_TYPE::Gacha));
    // Names are matched with their case, so the lower-case form finds nothing.
    EXPECT_EQ(atlases.GetSpriteAltas("gacha"), nullptr);

    // A missing atlas: nothing, nothing cached, and asked again next time.
    EXPECT_FALSE(atlases.GetSprite(SPRITE_ATLAS_TYPE::Lobby, "banner"));
    EXPECT_FALSE(atlases.IsCachedSpriteAtlas(SPRITE_ATLAS_TYPE::Lobby));
    EXPECT_FALSE(atlases.GetSprite(SPRITE_ATLAS_TYPE::Lobby, "banner"));
    // The count covers attempts, not successes: one for Gacha and two for the missing Lobby.
    EXPECT_EQ(atlases.LoadCount(), 3);
    EXPECT_EQ(AtlasManager::GetAtlasPath(SPRITE_ATLAS_TYPE::Gacha), "Texture/Gacha/Gacha");
}

TEST_F(Atlases, LateRequestsShareOneLoadAndAreAnsweredInOrder) {
    auto& atlases = AtlasManager::Instance();
    // All three requests arrive before a frame has run, so the second and third join the load the
    // first one started.
    Request("Gacha", "first");
    Request("Gacha", "second");
    Request("Gacha", "third");
    EXPECT_TRUE(atlases.IsLoading(SPRITE_ATLAS_TYPE::Gacha));
    EXPECT_TRUE(answers.empty());
    driver.Frame(0.02);
    EXPECT_EQ(answers, (std::vector<std::string>{"first", "second", "third"}));
    ASSERT_EQ(received.size(), 3u);
    EXPECT_NE(received[0], nullptr);
    // The callers share one atlas object, not equal copies.
    EXPECT_EQ(received[0], received[1]);
    EXPECT_EQ(received[1], received[2]);
    EXPECT_EQ(atlases.LoadCount(), 1);
    EXPECT_FALSE(atlases.IsLoading(SPRITE_ATLAS_TYPE::Gacha));

    // Cached now: answered inside the request, without a task.
    Request("Gacha", "cached");
    EXPECT_EQ(answers.back(), "cached");
    EXPECT_FALSE(atlases.IsLoading(SPRITE_ATLAS_TYPE::Gacha));
    EXPECT_EQ(atlases.LoadCount(), 1);
}

TEST_F(Atlases, BadNamesAreLoggedAndMissingAtlasesKeepTheirCallersWaiting) {
    auto& atlases = AtlasManager::Instance();
    // A name that is not in the enum logs one error, starts no load and leaves its callback
    // uncalled; "bad" appears in no later list of answers.
    Request("NoSuchAtlas", "bad");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Sprite Atlas Enum Parsing Filed //NoSuchAtlas");
    EXPECT_FALSE(atlases.IsLoading(SPRITE_ATLAS_TYPE::NONE));

    Request("Lobby", "early");
    // The load has ended without finding a file by now. The caller gets no answer, not even a null
    // one, and stays queued.
    driver.Frames(3, 0.02);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(atlases.IsLoading(SPRITE_ATLAS_TYPE::Lobby));

    // The atlas turns up; the next request starts a new load that serves the earlier caller first.
    WriteBuiltIn("Lobby", R"({"name":"Lobby","pages":["Lobby_0.png"],"sprites":[]})");
    Request("Lobby", "late");
    driver.Frame(0.02);
    EXPECT_EQ(answers, (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(received[0], received[1]);
    // Still only the bad name's error: the missing Lobby file added none.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Atlases, UnderBundlesARequestWaitsForTheAtlasBundleToBeRegistered) {
    AssetBundleManager::SetUseBundles(true);
    auto& atlases = AtlasManager::Instance();
    engine::AssetBundleWriter writer;
    // The sprite is named differently from the built-in "banner", so finding it later proves that
    // the atlas came from the bundle.
    writer.Add("assets/texture/gacha/gacha.atlas", R"({"name":"Gacha","pages":["p.png"],
                   "sprites":[{"name":"fromBundle","page":0,"x":0,"y":0,"w":8,"h":8}]})");
    auto data = std::make_shared<AssetBundleData>(nullptr, "gacha", AssetBundleType::Atlas, true);
    // The file is on disk under the name the bundle data gives, but that alone does not register
    // the bundle.
    ASSERT_TRUE(writer.Write(root / "bundles" / data->GetAssetBundleName()));

    Request("Gacha", "waiting");
    // Five frames pass with the request pending. It counts as loading, yet the load count stays 0
    // because no attempt is made until the bundle is registered.
    driver.Frames(5, 0.02);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(atlases.IsLoading(SPRITE_ATLAS_TYPE::Gacha));
    EXPECT_EQ(atlases.LoadCount(), 0);

    // Registering the bundle is what releases the waiting request; no second request is made.
    AssetBundleManager::LocalConnect_NotCoroutine(data);
    ASSERT_NE(AssetBundleManager::Instance().GetAssetBundle("gacha", AssetBundleType::Atlas), nullptr);
    ASSERT_TRUE(driver.RunUntil([&] { return !answers.empty(); }, 3, 0.02));
    ASSERT_NE(received[0], nullptr);
    EXPECT_TRUE(received[0]->GetSprite("fromBundle"));
    EXPECT_EQ(atlases.LoadCount(), 1);
}

TEST_F(Atlases, TheRendererSeesTheRectangleOfAnAtlasPageLoadedOnFirstUse) {
    // A 4x2 page: pixel (x, y) holds x in red and y in green, so a cut-out shows where it came from.
    std::vector<uint8_t> rgba;
    // Rows run from y = 0 with x moving fastest, four bytes to a pixel, giving 4 * 2 * 4 = 32
    // bytes.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) rgba.insert(rgba.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 9, 255});
    const std::optional<engine::Texture2D> page = engine::Texture2D::FromRgba(4, 2, rgba);
    ASSERT_TRUE(page);
    // On the page four pixels wide, "right" covers columns 2 and 3 and fits, while "past" starts
    // at 3 with width 2 and would need column 4.
    WriteBuiltIn("Lobby", R"({"name":"Lobby","pages":["Lobby_0.png"],"sprites":[
        {"name":"right","page":0,"x":2,"y":0,"w":2,"h":2},{"name":"past","page":0,"x":3,"y":0,"w":2,"h":2}]})");
    // Binary mode keeps the PNG bytes from being changed on platforms that translate line ends.
    std::ofstream(root / "builtin/Texture/Lobby/Lobby_0.png", std::ios::binary) << page->EncodeToPNG();

    AtlasManager& atlases = AtlasManager::Instance();
    AtlasSpriteSource source;
    // Taken before the first look-up, since that look-up is what should change it.
    const uint64_t before = source.Version();
    // Not cached yet: the first look-up loads the atlas, and the source's version says lookups may differ now.
    const std::optional<engine::SpriteImage> right = source.Find("Lobby/right");
    EXPECT_TRUE(atlases.IsCachedSpriteAtlas(SPRITE_ATLAS_TYPE::Lobby));
    EXPECT_NE(source.Version(), before);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->width, 2);
    EXPECT_EQ(right->height, 2);
    // Pixels (2,0), (3,0), (2,1) and (3,1) in that order: the cut-out keeps the row order of the
    // page and drops columns 0 and 1.
    EXPECT_EQ(right->rgba, (std::vector<uint8_t>{2, 0, 9, 255, 3, 0, 9, 255, 2, 1, 9, 255, 3, 1, 9, 255}));

    // A rectangle past its page, an unknown sprite or atlas, a name with no atlas: left to the renderer.
    for (const char* name : {"Lobby/past", "Lobby/nothing", "NoSuchAtlas/right", "right", "Gacha/banner"})
        EXPECT_FALSE(source.Find(name)) << name;
}

} // namespace
