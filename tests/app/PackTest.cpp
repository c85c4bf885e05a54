// The real pack executable: the server-state document of the CDN folder (copied as written, or with the game server
// given on the command line in both server lists; bad server values are refused before anything is written), and
// the placeholder skeletons of every template the sample tables name (the built-in copies, the bundles, and what
// the game asks of them).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/environment/SystemEnvironment.h"
#include "core/util/EnumNames.h"
#include "data/tables/Table.h"
#include "data/tables/TableEnums.h"
#include "data/tables/Tables.h"
#include "data/tables/VisualCostumeTable.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Attachment.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/Skin.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Texture2D.h"

// POSIX leaves the declaration of this variable to the program. It is handed to posix_spawn so
// that pack runs with the test's own environment.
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

// exitCode stays -1 when pack could not be started, which no real exit status can be, so a failed
// start does not pass for a result of pack.
struct PackRun {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

class Pack : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in place and creates the folder, so `pattern` must be writable
    // and holds the real name only after the call.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pack_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        tmp = pattern;
    }
    // The overload with an error code does not throw when removing fails, so a leftover folder
    // does not turn a passed test into a failed one.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(tmp, ec);
    }

    /// Runs pack with the source tree's tables and `args`, without a shell, so arguments arrive exactly as given.
    PackRun RunPack(std::vector<std::string> args) {
        // The source tree's --tables goes first and `args` follow. A test that gives a --tables of
        // its own relies on the later one counting.
        std::vector<std::string> withTables{"--tables", (kSource / "content/tables").string()};
        withTables.insert(withTables.end(), args.begin(), args.end());
        return RunPackIn({}, std::move(withTables));
    }
    /// Runs pack with exactly `args`, in the folder `cwd` when given.
    PackRun RunPackIn(const fs::path& cwd, std::vector<std::string> args) {
        std::vector<std::string> argv{(kBinary / "pack").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        // These point into the strings of `argv`, which must not change from here until the spawn.
        // The null pointer marks the end of the list.
        std::vector<char*> pointers;
        for (std::string& a : argv) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        // The file is truncated by each run, so the output belongs to the latest one alone. It
        // lies beside the folders that pack writes, not inside them, and so does not disturb
        // checks that such a folder does not exist.
        const std::string out = (tmp / "pack.out").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The actions run in the order they are added. Stdout must be opened on the file first and
        // stderr copied from it second; the other way round stderr would go to the test's own
        // stdout.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // The folder is changed in the child only, so the working folder of the test process and
        // of later tests stays as it was.
        if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        pid_t pid = -1;
        PackRun run;
        // `pid` is valid only when the spawn returned 0, so there is nothing to wait for
        // otherwise.
        if (posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) == 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            // A death by signal is reported the way shells do it, as 128 plus the signal: signal
            // 11 gives 139. That keeps a crash apart from pack's own codes 1 and 2.
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        run.output = ReadFile(out);
        return run;
    }

    fs::path Served() const { return tmp / "cdn/ServerInfo/ServerState.json"; }

    fs::path tmp;
};

// The two files are compared byte for byte, so a document that was parsed and written again with
// other spacing or key order would fail even with equal values.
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
    // The check returns an optional, and comparing it with one that holds false demands a definite
    // answer: an empty result, like true, fails here.
    EXPECT_EQ(settings->CheckClientMinVersion(doc.at("MinVersion").get<std::string>()), std::optional<bool>(false))
        << "the shipped client must not count as older than the minimum version";
    EXPECT_TRUE(SystemEnvironment::VersionInfo::Parse(doc.at("Version").get<std::string>()));
    // One entry per list is also what the --game-server tests build on, since they take the first
    // entry as the pattern of the whole served list.
    for (const char* list : {"AosInfos", "IosInfos"}) {
        ASSERT_EQ(doc.at(list).size(), 1u) << list;
        EXPECT_EQ(doc[list][0].at("Host"), "127.0.0.1");
        EXPECT_TRUE(doc[list][0].at("Port").is_number_integer());
    }
}

/// The atlas packed in `folder` under `atlas` (bundle file name as the manifest lists it), or null.
engine::SpriteAtlasPtr PackedAtlas(const fs::path& folder, const std::string& lower, std::optional<engine::Texture2D>* page) {
    std::string error;
    // `lower` is the atlas name in lower case and makes up the bundle's file name as well as the
    // paths inside it.
    auto bundle = engine::AssetBundle::Open(folder / (lower + ".1.1.bundle"), &error);
    if (!bundle) return nullptr;
    auto decoded = engine::SpriteAtlas::FromJson(
        bundle->LoadAsset("assets/texture/" + lower + "/" + lower + ".atlas")->Bytes(), lower);
    if (!decoded) return nullptr;
    engine::SpriteAtlasPtr atlas = decoded.Value();
    // The page is read only when the caller asks for it and the atlas has one; only its first page
    // is looked at.
    if (atlas && page && !atlas->Pages().empty()) {
        std::string name = atlas->Pages()[0];
        // The atlas index keeps the page name as written, while entries in the bundle are in lower
        // case: Gacha_0.png is found as gacha_0.png. The cast to unsigned char is needed because
        // tolower is undefined for negative values.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto texture = engine::Texture2D::DecodePng(bundle->LoadAsset("assets/texture/" + lower + "/" + name)->Bytes(), name);
        // A page that does not decode leaves `page` empty, so the caller can tell a bad picture
        // from a missing atlas, which comes back as null.
        if (texture) *page = std::move(texture.Value());
        else page->reset();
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
            // The sprite's rectangle has to end inside the page, or reading its pixels would leave
            // the picture. A sprite at x 60 with width 4 just fits a page 64 wide.
            EXPECT_LE(sprite->x + sprite->width, page->Width()) << name;
            EXPECT_LE(sprite->y + sprite->height, page->Height()) << name;
            // The pixel in the middle must not be fully transparent. Without this a page with
            // correct rectangles but nothing drawn on it would pass.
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
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete on disk before pack is started.
        std::ofstream(content / "Texture/Gacha/Gacha.atlas") << index;
        // The same sprite is also listed for placeholder art, so the test shows that an atlas
        // which is already there wins over the drawing of a placeholder.
        std::ofstream(content / "Texture/PlaceholderSprites.json") << R"({"Gacha": ["img_card"]})";
        // One red pixel in a tiny picture is enough to recognise the art again: both the page's
        // size and this pixel are compared after packing.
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

// `value` is the argument as typed; `host` and `port` are what the document must hold afterwards.
// The brackets around an IPv6 address belong to the argument only: [::1]:3010 becomes host ::1 and
// port 3010.
struct ServerCase {
    const char* value;
    const char* host;
    int port;
};

// GoogleTest finds this by the argument's type and names the case by its value in failure
// messages, instead of dumping the struct's bytes.
void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.value; }

// Pack already derives from testing::Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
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
        // The expected entry starts as the source's own and has just its host and port replaced,
        // so a field that pack dropped or changed would show. The comparison with a one-entry
        // array also catches an entry that was added instead of replaced.
        auto expected = source.at(list).at(0);
        expected["Host"] = c.host;
        expected["Port"] = c.port;
        EXPECT_EQ(served.at(list), nlohmann::json::array({expected}));
        // A list that has been checked is taken out, so that the remainder can be compared with
        // the source document in one step.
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
                             // Test names may hold only letters, digits and underscores, so other
                             // characters are replaced: [::1]:3010 gives ___1__3010. Values that
                             // differ only in such characters would clash.
                             for (const char* p = info.param.value; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(Pack, BadGameServerValuesAreRefusedBeforeAnythingIsWritten) {
    // The cases cover an empty value, a missing host or port, ports outside 1 to 65535, one too
    // long for any integer type, signs, trailing letters and white space. The tab and the newline
    // reach pack unchanged because no shell is involved.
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
        // Exit code 2 stands for a wrong command line, in contrast to 1 in the tests where the
        // arguments are well formed but the files they name are not usable.
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("--game-server takes HOST:PORT"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(tmp / "cdn"));
    }
}

TEST_F(Pack, AGameServerNeedsTheCdnFolderAndADocumentToWriteItInto) {
    // The document is served below the --cdn folder, so with --out alone there is no place for the
    // game server to go.
    PackRun run = RunPack({"--out", (tmp / "out").string(), "--game-server", "127.0.0.1:3010"});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("--game-server needs --cdn"), std::string::npos) << run.output;

    fs::create_directories(tmp / "no-state");
    run = RunPack({"--cdn", (tmp / "cdn").string(), "--content", (tmp / "no-state").string(), "--game-server",
                   "127.0.0.1:3010"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("--game-server needs"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(tmp / "cdn")) << "refused before anything is packed";

    // The document exists but breaks off after its first value, so it cannot be parsed. Writing a
    // host into it is impossible, and it must not be served half done.
    fs::create_directories(tmp / "bad-state/ServerInfo");
    std::ofstream(tmp / "bad-state/ServerInfo/ServerState.json") << "{\"State\": 0,";
    run = RunPack({"--cdn", (tmp / "cdn").string(), "--content", (tmp / "bad-state").string(), "--game-server",
                   "127.0.0.1:3010"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("is not a JSON object"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(Served()));
    // Clears what the refused run may have left, so that the last check on the served document
    // speaks about the last run alone.
    fs::remove_all(tmp / "cdn");

    // Without a game server a content folder without the document is fine: there is nothing to serve.
    run = RunPack({"--cdn", (tmp / "cdn").string(), "--content", (tmp / "no-state").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::exists(Served()));
}

// Skeletons.

/// Every ".skel" file below `root`, by its path relative to `root`.
std::map<std::string, std::string> SkeletonFiles(const fs::path& root) {
    std::map<std::string, std::string> files;
    // With an error code the iterator does not throw on a missing root: the loop ends at once and
    // the map is empty. The callers therefore check that the map of made files is not empty.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".skel")
            files[fs::relative(it->path(), root).generic_string()] = ReadFile(it->path());
    return files;
}

template <class Row>
std::vector<Row> SampleRows(const char* table) {
    // The table's name is both its key for the loader and its file name: Actor is read from
    // content/tables/Actor.xml.
    return LoadTableRows<Row>(table, ReadFile(kSource / "content/tables" / (std::string(table) + ".xml")));
}

engine::SkeletonDataPtr BuiltInSkeleton(const std::string& folder, const std::string& name) {
    engine::BuiltInResources resources(kSource / "content");
    // The folder and the file share the skeleton's name, so player_fighter in Prefab/Actor is
    // loaded as Prefab/Actor/player_fighter/player_fighter.
    const auto data = engine::SkeletonData::FromAsset(resources.Load(folder + "/" + name + "/" + name, engine::AssetKind::Skeleton));
    EXPECT_TRUE(data.Ok()) << data.Error();
    // A failed load has been recorded by the EXPECT above and gives null, so callers must check
    // the pointer before using it.
    return data.Ok() ? data.Value() : nullptr;
}

TEST_F(Pack, TheBuiltInSkeletonsAreWhatPackMakesOfTheSampleTables) {
    const PackRun run = RunPack({"--skeletons", (tmp / "skeletons").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::exists(tmp / "skeletons" / "tablescriptableobject.6.0.bundle")) << "no bundles without --out";
    const auto made = SkeletonFiles(tmp / "skeletons");
    const auto shipped = SkeletonFiles(kSource / "content");
    ASSERT_FALSE(made.empty());
    // The names are compared as sets first, so a file that is missing or left over on either side
    // shows by its path before any content is looked at.
    std::set<std::string> madeNames, shippedNames;
    for (const auto& [path, text] : made) madeNames.insert(path);
    for (const auto& [path, text] : shipped) shippedNames.insert(path);
    EXPECT_EQ(madeNames, shippedNames) << "run `pack --skeletons content` after changing the tables or the description";
    for (const auto& [path, text] : made) {
        auto it = shipped.find(path);
        // A file that is not shipped was already reported by the comparison of the names.
        if (it == shipped.end()) continue;
        // Comparing inside EXPECT_TRUE keeps a mismatch to one line; EXPECT_EQ would print both
        // files in full.
        EXPECT_TRUE(it->second == text) << path << " is out of date: run `pack --skeletons content`";
    }
}

TEST_F(Pack, EachSkeletonTheTablesNameIsPackedIntoTheBundleOfItsTemplate) {
    const PackRun run = RunPack({"--out", (tmp / "out").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::is_regular_file(tmp / "out/tablescriptableobject.6.0.bundle"));
    std::vector<std::string> names;
    for (const auto& a : SampleRows<ActorTable::ActorData>("Actor")) names.push_back(a.prefab);
    for (const auto& p : SampleRows<ProjectileTable::ProjectileData>("Projectile")) names.push_back(p.prefab_name);
    for (const auto& a : SampleRows<AreaEffectTable::AreaEffectData>("AreaEffect")) names.push_back(a.prefab_name);
    // Guards against tables that load few rows or none, where the loop below would pass without
    // checking much.
    ASSERT_GE(names.size(), 20u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string error;
        const auto bundle = engine::AssetBundle::Open(tmp / "out" / (name + ".0.1.bundle"), &error);
        ASSERT_TRUE(bundle) << error;
        // The bundle holds the skeleton and nothing else, which is why the first asset name can be
        // taken without searching.
        ASSERT_EQ(bundle->GetAllAssetNames().size(), 1u);
        const auto data = engine::SkeletonData::FromAsset(bundle->LoadAsset(bundle->GetAllAssetNames()[0]));
        ASSERT_TRUE(data.Ok()) << data.Error();
        EXPECT_EQ((*data)->Name(), name);
    }
}

/// The clips a skeleton must have, and which of them strike (one "hit" event inside the clip).
void ExpectClips(const engine::SkeletonData& data, const std::vector<std::string>& clips,
                 const std::vector<std::string>& strikes) {
    // The ASSERTs here leave only this function, so after a missing clip the caller goes on with
    // its next skeleton. A clip named in `strikes` need not be in `clips` too, since both loops
    // check that it exists.
    for (const std::string& clip : clips) {
        const auto animation = data.FindAnimation(clip);
        ASSERT_TRUE(animation) << data.Name() << " lacks " << clip;
        EXPECT_GT(animation->Duration(), 0) << clip;
    }
    for (const std::string& clip : strikes) {
        const auto animation = data.FindAnimation(clip);
        ASSERT_TRUE(animation) << data.Name() << " lacks " << clip;
        // Exactly one event is required, strictly inside the clip: in a clip of 0.5 s a hit at 0.2
        // s passes, one at 0 or at 0.5 s does not.
        ASSERT_EQ(animation->Events().size(), 1u) << clip;
        EXPECT_EQ(animation->Events()[0].name, "hit") << clip;
        EXPECT_GT(animation->Events()[0].time, 0) << clip;
        EXPECT_LT(animation->Events()[0].time, animation->Duration()) << clip;
    }
}

TEST_F(Pack, TheSkeletonsHaveTheSlotsBonesAndClipsTheGameUses) {
    std::set<std::string> done;
    for (const auto& actor : SampleRows<ActorTable::ActorData>("Actor")) {
        // Several actors may share a prefab. Each prefab is checked once, against the height of
        // the first row that names it.
        if (!done.insert(actor.prefab).second) continue;
        SCOPED_TRACE(actor.prefab);
        const auto data = BuiltInSkeleton("Prefab/Actor", actor.prefab);
        ASSERT_TRUE(data);
        for (const char* bone : {"root", "fire", "socket_head", "socket_body", "socket_ground"})
            EXPECT_TRUE(data->FindBone(bone)) << bone;
        // The skeleton stands as tall as the table says (the head socket tops it).
        engine::Skeleton skeleton(data);
        // The skeleton's units are a hundredth of the table's, and 5 percent either way is
        // allowed: for a height of 200 the head socket must lie between 1.9 and 2.1.
        EXPECT_NEAR(skeleton.FindBone("socket_head")->WorldY() * 100, actor.height, actor.height * 0.05f);
        if (actor.prefab_type == ACTOR_PREFAB_TYPE::HUMAN) {
            // Every costume slot, each with its template named like it; the faces the hit and death switch to.
            for (size_t i = 0; i < static_cast<size_t>(COSTUME_SLOT_TYPE::MAX); ++i) {
                // The slot names come from the enum itself, so a costume slot added there is
                // demanded of the skeletons without a change here.
                const std::string slot(EnumTraits<COSTUME_SLOT_TYPE>::Names[i].Name);
                const int index = data->FindSlotIndex(slot);
                // The index is used for the attachment lookup right below, so a slot that is not
                // found has to stop the test here.
                ASSERT_GE(index, 0) << slot;
                EXPECT_TRUE(data->DefaultSkin()->GetAttachment(index, slot)) << slot;
            }
            const int face = data->FindSlotIndex("face1");
            EXPECT_TRUE(data->DefaultSkin()->GetAttachment(face, "face_hit"));
            EXPECT_TRUE(data->DefaultSkin()->GetAttachment(face, "face_dead"));
            // These two look at what a slot shows before anything is put on: the face is visible
            // from the start, while the weapon slot is empty although its template attachment
            // exists in the skin.
            EXPECT_EQ(data->FindSlot("face1")->attachmentName, "face1");
            EXPECT_EQ(data->FindSlot("w_2hd_1")->attachmentName, "") << "costume slots start empty";
            std::vector<std::string> clips, strikes;
            // Humans have a full set of clips per prefix: six plain ones and six attacks each, so
            // 1hd_idle to 2hd_attack6 make 24 names.
            for (const char* prefix : {"1hd_", "2hd_"}) {
                for (const char* clip : {"damage", "dead", "idle", "idle_town", "run", "victory"})
                    clips.push_back(prefix + std::string(clip));
                for (int k = 1; k <= 6; ++k) strikes.push_back(prefix + std::string("attack") + std::to_string(k));
            }
            ExpectClips(*data, clips, strikes);
        } else {
            // Other actors have their clips without a prefix, and their attacks include an
            // unnumbered one as well as number 0.
            ExpectClips(*data, {"idle", "run", "damage", "dead", "victory"},
                        {"attack", "attack0", "attack1", "attack2", "attack3", "attack4", "attack5", "attack6"});
        }
    }
    for (const auto& p : SampleRows<ProjectileTable::ProjectileData>("Projectile")) {
        const auto data = BuiltInSkeleton("Prefab/Projectile", p.prefab_name);
        ASSERT_TRUE(data);
        // The clips the row names are demanded together with idle0, which has to exist even when
        // the table does not list it. No strikes are passed, so events in these clips are not
        // looked at.
        std::vector<std::string> clips = p.animation_names;
        clips.push_back("idle0");
        ExpectClips(*data, clips, {});
    }
    for (const auto& a : SampleRows<AreaEffectTable::AreaEffectData>("AreaEffect")) {
        const auto data = BuiltInSkeleton("Prefab/AreaEffect", a.prefab_name);
        ASSERT_TRUE(data);
        // Area effects need a start and an end clip around those that the table names.
        std::vector<std::string> clips = a.animation_names;
        clips.insert(clips.end(), {"start", "end"});
        ExpectClips(*data, clips, {});
    }
}

TEST_F(Pack, SkeletonsAloneNeedNoBundleFolderButSomethingMustBeAsked) {
    // RunPack still passes --tables, so this shows that naming the tables alone is no task. The
    // next run shows that --out and --cdn cannot be combined.
    PackRun run = RunPack({});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    run = RunPack({"--out", (tmp / "out").string(), "--cdn", (tmp / "cdn").string()});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    // The table folder exists but is empty, so the run gets past the command line and fails on
    // reading, with code 1. It must do so before it creates the skeleton folder.
    fs::create_directories(tmp / "tables");
    run = RunPack({"--tables", (tmp / "tables").string(), "--skeletons", (tmp / "skeletons").string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("cannot read"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(tmp / "skeletons"));
}

TEST_F(Pack, FromAnotherFolderTheSourceTreesContentIsPacked) {
    const fs::path elsewhere = tmp / "elsewhere";
    fs::create_directories(elsewhere);
    // RunPackIn does not add --tables, and the working folder is empty, so pack has to find both
    // tables and content by itself, wherever it is started.
    PackRun run = RunPackIn(elsewhere, {"--cdn", (tmp / "cdn").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("missing table file"), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(Served()), ReadFile(kSource / "content/ServerInfo/ServerState.json"));
    EXPECT_NE(run.output.find("bundles, manifest, archive"), std::string::npos) << run.output;

    // A folder without tables is one clear line, not one per table.
    run = RunPackIn(elsewhere, {"--content", elsewhere.string(), "--out", (tmp / "out").string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("no table folder at " + (elsewhere / "tables").string()), std::string::npos) << run.output;
    // Counting the newlines of the whole output proves that the message about the folder is the
    // only thing printed.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

// World art.

/// Every file below the art folders of `root`, by its path relative to `root`.
std::map<std::string, std::string> ArtFiles(const fs::path& root) {
    std::map<std::string, std::string> files;
    // Only the folders that hold generated art are walked, so other files under the content root
    // do not count as left over. The keys are relative to the root and not to these folders, which
    // keeps equal file names in two folders apart.
    for (const char* folder : {"Assets/Costume", "Prefab/Bg", "Prefab/Tile", "Texture/Bg", "Texture/Tile"}) {
        // Each folder starts with a fresh error code, so one that does not exist adds nothing and
        // does not stop the walk through the others.
        std::error_code ec;
        for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file()) files[fs::relative(it->path(), root).generic_string()] = ReadFile(it->path());
    }
    return files;
}

TEST_F(Pack, TheBuiltInWorldArtIsWhatPackMakesOfTheSampleTables) {
    const PackRun run = RunPack({"--art", (tmp / "art").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto made = ArtFiles(tmp / "art");
    const auto shipped = ArtFiles(kSource / "content");
    ASSERT_FALSE(made.empty());
    std::set<std::string> madeNames, shippedNames;
    for (const auto& [path, bytes] : made) madeNames.insert(path);
    for (const auto& [path, bytes] : shipped) shippedNames.insert(path);
    EXPECT_EQ(madeNames, shippedNames) << "run `pack --art content` after changing the tables or the art";
    // The contents are compared only for files on both sides, and through EXPECT_TRUE, so that a
    // mismatch does not print picture bytes into the log.
    for (const auto& [path, bytes] : made) {
        auto it = shipped.find(path);
        if (it == shipped.end()) continue;
        EXPECT_TRUE(it->second == bytes) << path << " is out of date: run `pack --art content`";
    }
}

TEST_F(Pack, EachCostumePartIsASpriteOfItsSlotsSizeInTheBundleItsPathNames) {
    const PackRun run = RunPack({"--out", (tmp / "out").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // One human skeleton stands for all of them here: the size of each costume part is measured
    // against the attachments of its default skin.
    const engine::SkeletonDataPtr humanoid = BuiltInSkeleton("Prefab/Actor", "player_fighter");
    ASSERT_TRUE(humanoid);
    const auto rows = SampleRows<VisualCostumeTable_visual_costume_data>("VisualCostume");
    size_t parts = 0;
    for (const auto& row : rows) {
        for (const auto& part : row.Parts) {
            SCOPED_TRACE(part.VisualSpritePath);
            std::string error;
            const auto bundle = engine::AssetBundle::Open(tmp / "out" / (part.GetBundleName() + ".8.1.bundle"), &error);
            ASSERT_TRUE(bundle) << error;
            // The entry's name is the sprite's path below assets/, with .png added and the whole
            // of it in lower case, as names inside a bundle are.
            std::string entry = "assets/" + part.VisualSpritePath + ".png";
            std::transform(entry.begin(), entry.end(), entry.begin(), [](unsigned char c) { return std::tolower(c); });
            const auto image = engine::Texture2D::FromAsset(bundle->LoadAsset(entry));
            ASSERT_TRUE(image.Ok()) << image.Error();
            // The dressing keeps the template attachment's place and takes the sprite's size: they must agree.
            const std::string slot(EnumToName(part.SlotType));
            // An emotion's attachment is named after its costume row, since one slot holds several
            // faces. Other parts use the attachment named like their slot. A name that is not in
            // the skin, or not a region, gives null and stops at the ASSERT.
            const auto templ = std::dynamic_pointer_cast<engine::RegionAttachment>(humanoid->FindSkin("default")->GetAttachment(
                humanoid->FindSlotIndex(slot), row.EquipType == COSTUME_EQUIP_TYPE::EMOTION ? row.Name : slot));
            ASSERT_TRUE(templ);
            // Parts are drawn at 200 pixels per skeleton unit, so a template 0.25 wide needs a
            // picture of 50 pixels. Rounding matters because a float product just below a whole
            // number would lose a pixel if it were cut off.
            EXPECT_EQ(image->Width(), static_cast<int>(std::lround(templ->width * 200)));
            EXPECT_EQ(image->Height(), static_cast<int>(std::lround(templ->height * 200)));
            ++parts;
        }
    }
    // Shows that the loops above really ran: rows without parts, or no rows, would otherwise pass
    // unnoticed.
    EXPECT_GE(parts, 100u);
}

TEST_F(Pack, EachBackgroundTheWorldsSpawnHasATemplateAndItsLayerTextures) {
    const PackRun run = RunPack({"--out", (tmp / "out").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // These three are checked even if no stage row names them. The set drops names that several
    // stages share, so each background is opened once.
    std::set<std::string> names{"bg_tower", "bg_arena", "Town"};
    for (const auto& s : SampleRows<StageTable_StageData>("Stage")) names.insert(s.bg_name);
    for (const auto& s : SampleRows<IdleStageTable_IdleStageData>("IdleStage")) names.insert(s.bg_name);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string error;
        std::string file = name; // bundle files are named in lower case
        std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
        const auto templ = engine::AssetBundle::Open(tmp / "out" / (file + ".0.1.bundle"), &error);
        ASSERT_TRUE(templ) << error;
        ASSERT_EQ(templ->GetAllAssetNames().size(), 1u);
        // With exceptions turned off a broken document becomes a discarded value, which is not an
        // object, so the next line fails the test instead of a throw ending it.
        const auto doc = nlohmann::json::parse(templ->LoadAsset(templ->GetAllAssetNames()[0])->Bytes(), nullptr, false);
        ASSERT_TRUE(doc.is_object());
        // The name inside the template keeps its capitals although the file name does not: Town
        // lies in town.0.1.bundle, and its textures in town.3.1.bundle.
        EXPECT_EQ(doc.value("name", ""), name);
        ASSERT_EQ(doc["children"].size(), 5u) << "one node per layer";
        const auto textures = engine::AssetBundle::Open(tmp / "out" / (file + ".3.1.bundle"), &error);
        ASSERT_TRUE(textures) << error;
        EXPECT_EQ(textures->GetAllAssetNames().size(), 5u);
        // Counting the entries does not show that they are pictures, so each of the five has to
        // decode as a texture.
        for (const std::string& entry : textures->GetAllAssetNames())
            EXPECT_TRUE(engine::Texture2D::FromAsset(textures->LoadAsset(entry)).Ok()) << entry;
    }
    std::string error;
    // No stage row is asked for this one, so it is opened by name; the text of `error` says why if
    // that fails.
    EXPECT_TRUE(engine::AssetBundle::Open(tmp / "out" / "forest00.0.1.bundle", &error)) << "the tile template: " << error;
}

} // namespace
