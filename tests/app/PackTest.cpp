// The real pack executable and the server-state document of the CDN folder: copied as written, or with the game
// server given on the command line in both server lists; bad server values are refused before anything is written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/environment/SystemEnvironment.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Asset.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Texture2D.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kSource = CLIENT_SOURCE_DIR;
const fs::path kBinary = CLIENT_BINARY_DIR;

std::string ReadFile(const fs::path& file) {
    std::string text;
    engine::ReadWholeFile(file, text);
    return text;
}

struct PackRun {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

class Pack : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pack_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        tmp = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(tmp, ec);
    }

    /// Runs pack with the source tree's tables and `args`, without a shell, so arguments arrive exactly as given.
    PackRun RunPack(std::vector<std::string> args) {
        std::vector<std::string> argv{(kBinary / "pack").string(), "--tables", (kSource / "content/tables").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (std::string& a : argv) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        const std::string out = (tmp / "pack.out").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        PackRun run;
        if (posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) == 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        run.output = ReadFile(out);
        return run;
    }

    fs::path Served() const { return tmp / "cdn/ServerInfo/ServerState.json"; }

    fs::path tmp;
};

TEST_F(Pack, WithoutAGameServerTheDocumentIsServedAsWritten) {
    const PackRun run = RunPack({"--cdn", (tmp / "cdn").string(), "--content", (kSource / "content").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadFile(Served()), ReadFile(kSource / "content/ServerInfo/ServerState.json"));
}

TEST_F(Pack, TheSampleDocumentLetsTheShippedClientIn) {
    const auto doc = nlohmann::json::parse(ReadFile(kSource / "content/ServerInfo/ServerState.json"));
    EXPECT_EQ(doc.at("State"), 0);
    const auto settings =
        SystemEnvironment::FromJson(ReadFile(kSource / "content/ScriptableObject/SystemEnvironment.json"));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->CheckClientMinVersion(doc.at("MinVersion").get<std::string>()), std::optional<bool>(false))
        << "the shipped client must not count as older than the minimum version";
    EXPECT_TRUE(SystemEnvironment::VersionInfo::Parse(doc.at("Version").get<std::string>()));
    for (const char* list : {"AosInfos", "IosInfos"}) {
        ASSERT_EQ(doc.at(list).size(), 1u) << list;
        EXPECT_EQ(doc[list][0].at("Host"), "127.0.0.1");
        EXPECT_TRUE(doc[list][0].at("Port").is_number_integer());
    }
}

/// The atlas packed in `folder` under `atlas` (bundle file name as the manifest lists it), or null.
engine::SpriteAtlasPtr PackedAtlas(const fs::path& folder, const std::string& lower, std::optional<engine::Texture2D>* page) {
    std::string error;
    auto bundle = engine::AssetBundle::Open(folder / (lower + ".1.1.bundle"), &error);
    if (!bundle) return nullptr;
    auto atlas = engine::SpriteAtlas::FromJson(bundle->LoadAsset("assets/texture/" + lower + "/" + lower + ".atlas")->Bytes(),
                                              lower);
    if (atlas && page && !atlas->Pages().empty()) {
        std::string name = atlas->Pages()[0];
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        *page = engine::Texture2D::DecodePng(bundle->LoadAsset("assets/texture/" + lower + "/" + name)->Bytes(), name);
    }
    return atlas;
}

TEST_F(Pack, EverySpriteTheContentNamesIsInAPackedAtlas) {
    const PackRun run = RunPack({"--cdn", (tmp / "cdn").string(), "--content", (kSource / "content").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const fs::path folder = tmp / "cdn/CDN";
    const std::string manifest = ReadFile(folder / "AssetBundleData.txt");
    struct Expect {
        const char* atlas;
        std::vector<std::string> sprites;
    };
    // Named by code (frames, currency icons), by tables (item, token and equipment icons) and by templates (marks).
    for (const Expect& e : {Expect{"ItemGradeBg", {"empty", "grade_1", "grade_6"}},
                            Expect{"CommonIcon", {"gold", "quorel", "diamond", "token_arena", "mark_tradeable"}},
                            Expect{"Item", {"box_gold", "ticket_costume"}},
                            Expect{"EquipmentIcon", {"equip_101001"}},
                            Expect{"Gacha", {"img_card", "grade_3"}}}) {
        SCOPED_TRACE(e.atlas);
        std::string lower = e.atlas;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(manifest.find(lower + ".1.1.bundle/"), std::string::npos) << "listed in the manifest";
        std::optional<engine::Texture2D> page;
        const engine::SpriteAtlasPtr atlas = PackedAtlas(folder, lower, &page);
        ASSERT_NE(atlas, nullptr);
        ASSERT_TRUE(page.has_value()) << "the page is a PNG";
        for (const std::string& name : e.sprites) {
            const auto sprite = atlas->GetSprite(name);
            ASSERT_TRUE(sprite) << name;
            EXPECT_LE(sprite->x + sprite->width, page->Width()) << name;
            EXPECT_LE(sprite->y + sprite->height, page->Height()) << name;
            EXPECT_GT(page->GetPixel(sprite->x + sprite->width / 2, sprite->y + sprite->height / 2).a, 0) << name;
        }
    }
}

TEST_F(Pack, AnAtlasWithItsOwnArtIsPackedAsWritten) {
    const fs::path content = tmp / "content";
    fs::create_directories(content / "Texture/Gacha");
    const std::string index =
        R"({"name":"Gacha","pages":["Gacha_0.png"],"sprites":[{"name":"img_card","page":0,"x":0,"y":0,"w":2,"h":2}]})";
    {
        std::ofstream(content / "Texture/Gacha/Gacha.atlas") << index;
        std::ofstream(content / "Texture/PlaceholderSprites.json") << R"({"Gacha": ["img_card"]})";
        engine::Texture2D art(2, 2);
        art.SetPixel(0, 0, {255, 0, 0, 255});
        std::ofstream(content / "Texture/Gacha/Gacha_0.png", std::ios::binary) << art.EncodeToPNG();
    }
    const PackRun run = RunPack({"--out", (tmp / "out").string(), "--content", content.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::optional<engine::Texture2D> page;
    const engine::SpriteAtlasPtr atlas = PackedAtlas(tmp / "out", "gacha", &page);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->SpriteCount(), 1u);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->Width(), 2);
    EXPECT_EQ(page->GetPixel(0, 0), (engine::Color32{255, 0, 0, 255}));
    EXPECT_NE(run.output.find("(0 with placeholder art)"), std::string::npos) << run.output;
}

struct ServerCase {
    const char* value;
    const char* host;
    int port;
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.value; }

class PackGameServer : public Pack, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(PackGameServer, IsWrittenIntoBothServerListsAndTheRestStays) {
    const ServerCase& c = GetParam();
    const PackRun run = RunPack({"--cdn", (tmp / "cdn").string(), "--content", (kSource / "content").string(),
                             "--game-server", c.value});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto source = nlohmann::json::parse(ReadFile(kSource / "content/ServerInfo/ServerState.json"));
    auto served = nlohmann::json::parse(ReadFile(Served()));
    for (const char* list : {"AosInfos", "IosInfos"}) {
        SCOPED_TRACE(list);
        auto expected = source.at(list).at(0);
        expected["Host"] = c.host;
        expected["Port"] = c.port;
        EXPECT_EQ(served.at(list), nlohmann::json::array({expected}));
        served.erase(list);
    }
    auto rest = source;
    rest.erase("AosInfos");
    rest.erase("IosInfos");
    EXPECT_EQ(served, rest) << "state, messages and versions as written";
    // The bundles are packed as usual.
    EXPECT_TRUE(fs::is_regular_file(tmp / "cdn/CDN/AssetBundleData.txt"));
}

INSTANTIATE_TEST_SUITE_P(Values, PackGameServer,
                         ::testing::Values(ServerCase{"127.0.0.1:45678", "127.0.0.1", 45678},
                                           ServerCase{"localhost:65535", "localhost", 65535},
                                           ServerCase{"devbox:1", "devbox", 1},
                                           ServerCase{"[::1]:3010", "::1", 3010}),
                         [](const ::testing::TestParamInfo<ServerCase>& info) {
                             std::string name;
                             for (const char* p = info.param.value; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(Pack, BadGameServerValuesAreRefusedBeforeAnythingIsWritten) {
    const char* bad[] = {"",
                         "127.0.0.1",
                         ":3010",
                         "[]:3010",
                         "127.0.0.1:",
                         "127.0.0.1:0",
                         "127.0.0.1:65536",
                         "127.0.0.1:99999999999999999999",
                         "127.0.0.1:-1",
                         "127.0.0.1:+80",
                         "127.0.0.1:30x",
                         "127.0.0.1: 80",
                         "local host:3010",
                         "host\t:3010",
                         "host\n:3010"};
    for (const char* value : bad) {
        SCOPED_TRACE(std::string("value '") + value + "'");
        const PackRun run = RunPack({"--cdn", (tmp / "cdn").string(), "--content", (kSource / "content").string(),
                                 "--game-server", value});
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("--game-server takes HOST:PORT"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(tmp / "cdn"));
    }
}

TEST_F(Pack, AGameServerNeedsTheCdnFolderAndADocumentToWriteItInto) {
    PackRun run = RunPack({"--out", (tmp / "out").string(), "--game-server", "127.0.0.1:3010"});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("--game-server needs --cdn"), std::string::npos) << run.output;

    fs::create_directories(tmp / "no-state");
    run = RunPack({"--cdn", (tmp / "cdn").string(), "--content", (tmp / "no-state").string(), "--game-server",
                   "127.0.0.1:3010"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("--game-server needs"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(tmp / "cdn")) << "refused before anything is packed";

    fs::create_directories(tmp / "bad-state/ServerInfo");
    std::ofstream(tmp / "bad-state/ServerInfo/ServerState.json") << "{\"State\": 0,";
    run = RunPack({"--cdn", (tmp / "cdn").string(), "--content", (tmp / "bad-state").string(), "--game-server",
                   "127.0.0.1:3010"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("is not a JSON object"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(Served()));
    fs::remove_all(tmp / "cdn");

    // Without a game server a content folder without the document is fine: there is nothing to serve.
    run = RunPack({"--cdn", (tmp / "cdn").string(), "--content", (tmp / "no-state").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::exists(Served()));
}

} // namespace
