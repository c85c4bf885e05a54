// pack: builds the bundles from content/ and, with --cdn, the CDN folder: bundles, manifest, first-install archive
// and the server-state document; makes the placeholder skeletons the tables name.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/pack/SkeletonGenerator.h"
#include "app/pack/WorldArt.h"
#include "core/atlas/PlaceholderAtlas.h"
#include "core/resources/AssetBundleData.h"
#include "core/save/FileFactory.h"
#include "data/tables/TableManager.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/web/Md5.h"
#include "shell/bundle/ZipUtil.h"

namespace {

namespace fs = std::filesystem;

// Generates placeholder art from the data tables and packs it, with the tables and atlases, into
// bundle files for a local folder or a CDN layout. Skeletons and world art are built in memory
// once, then handed to the writers of loose files and to the bundle packers. Each packer appends
// the names of the bundles it wrote to one shared list, which later gives the manifest its lines
// and the archive its files, so the packers have to run before both. Helpers print their own error
// to stderr and return false, and main turns that into an exit code.
void Usage() {
    std::fprintf(stderr, "usage: pack [--tables DIR] [--content DIR] [--out DIR | --cdn DIR] [--platform NAME]\n"
                         "            [--game-server HOST:PORT] [--skeletons DIR] [--art DIR]\n"
                         "  --tables DIR    folder of table XML files (default: the content folder's tables/)\n"
                         "  --content DIR   the content folder (default: content/ of the source tree); its\n"
                         "                  ServerInfo/ServerState.json is copied to the CDN's ServerInfo/ when present\n"
                         "  --out DIR       folder that receives the bundle files (the table bundle and one bundle per\n"
                         "                  skeleton the tables name)\n"
                         "  --cdn DIR       CDN base folder: writes DIR/CDN/<platform>/ (bundles, AssetBundleData.txt,\n"
                         "                  AssetBundleData.zip) and DIR/ServerInfo/ServerState.json\n"
                         "  --platform NAME platform folder below CDN/ (Android, iOS, Windows, OSX; default none)\n"
                         "  --game-server HOST:PORT\n"
                         "                  with --cdn: the game server written into both server lists of the copied\n"
                         "                  server-state document (\"AosInfos\" and \"IosInfos\")\n"
                         "  --skeletons DIR writes the placeholder skeleton of every template the tables name below DIR\n"
                         "                  (DIR/Prefab/<kind>/<name>/<name>.skel); `--skeletons content` refreshes the\n"
                         "                  built-in copies.\n"
                         "  --art DIR       writes the placeholder world art below DIR: a sprite per costume part,\n"
                         "                  the background and tile templates with their layer textures; `--art content`\n"
                         "                  refreshes the built-in copies. At least one of --out, --cdn, --skeletons and\n"
                         "                  --art is needed.\n");
}

/// "1 bundle", "2 bundles".
std::string Counted(size_t count, const std::string& noun, const std::string& plural = "") {
    // The plural falls back to the noun plus "s", so only irregular nouns pass one: 2 with "atlas"
    // and "atlases" gives "2 atlases". Zero takes the plural too, as in "0 bundles".
    return std::to_string(count) + " " + (count == 1 ? noun : plural.empty() ? noun + "s" : plural);
}

// The host is held without the brackets of an IPv6 literal. ParseGameServer hands out only ports
// from 1 to 65535, so the default 0 is never seen by its callers.
struct GameServer {
    std::string host;
    int port = 0;
};

/// "HOST:PORT" split at the last ':' ("[::1]:3010" gives the host "::1"); no value unless the host is non-empty
/// without whitespace or control characters and the port is a decimal number from 1 to 65535.
std::optional<GameServer> ParseGameServer(std::string_view text) {
    // Searching from the end keeps the colons of an IPv6 host in the host part: "[::1]:3010"
    // splits into "[::1]" and "3010".
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    // The limit of five digits also keeps the sum below from overflowing, as it can reach 99999 at
    // most. Leading zeros count as digits, so "03010" passes as 3010 while "003010" is refused.
    if (host.empty() || port.empty() || port.size() > 5) return std::nullopt;
    for (const char c : host)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return std::nullopt;
    // The port starts at 0 and is built digit by digit: "3010" runs through 3, 30, 301 and 3010. A
    // sign or a space is no digit and ends the parse without a value.
    GameServer server{std::string(host), 0};
    for (const char c : port) {
        if (c < '0' || c > '9') return std::nullopt;
        server.port = server.port * 10 + (c - '0');
    }
    // Five digits can still exceed the range, as 70000 does, and "0" or "00000" gives 0, so the
    // value itself is checked last.
    if (server.port < 1 || server.port > 65535) return std::nullopt;
    return server;
}

/// The content's server-state document with `server` as the one entry of both server lists; the rest of the
/// document, and the other fields of a list's first entry, stay as written. Keys keep their order.
bool WriteServerState(const fs::path& from, const fs::path& to, const GameServer& server) {
    // The source is read and parsed completely before the target is written, so an unreadable or
    // malformed document leaves an existing target as it was.
    std::string text;
    if (!engine::ReadWholeFile(from, text)) {
        std::fprintf(stderr, "pack: cannot read %s\n", from.string().c_str());
        return false;
    }
    // The false argument turns parse exceptions off, so a syntax error comes back as a discarded
    // value that the next check catches. The ordered type is what keeps the keys in the order of
    // the file; the plain json type would sort them.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        std::fprintf(stderr, "pack: %s is not a JSON object\n", from.string().c_str());
        return false;
    }
    for (const char* list : {"AosInfos", "IosInfos"}) {
        // The entry starts as an empty object and is replaced by a copy of the list's first
        // element when there is one. A list that is absent, empty, not an array or led by
        // something other than an object therefore still ends up with a usable entry.
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        if (auto it = doc.find(list); it != doc.end() && it->is_array() && !it->empty() && it->front().is_object())
            entry = it->front();
        entry["Host"] = server.host;
        entry["Port"] = server.port;
        // These two fields are only filled in when absent, so text already in the document
        // survives. The key has to keep this exact spelling: under another one the existing field
        // would not be found and a second would be added beside it.
        if (!entry.contains("Discription")) entry["Discription"] = "";
        if (!entry.contains("Web")) entry["Web"] = "";
        // The whole list is replaced, so entries after the first are dropped. A list the document
        // lacked is added at its end.
        doc[list] = nlohmann::ordered_json::array({entry});
    }
    const std::string out = doc.dump(2) + "\n";
    if (!FileFactory::FileSave(to, std::as_bytes(std::span(out.data(), out.size())))) {
        std::fprintf(stderr, "pack: cannot write %s\n", to.string().c_str());
        return false;
    }
    return true;
}

// The parent folder must exist already, since opening the stream does not create it; the callers
// that write into subfolders make them first. Binary mode keeps "\n" as one byte on every
// platform. If the file cannot be opened, the stream is in a failed state, the write does nothing
// and the result is false.
bool WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

/// The table bundle: every table the registry loads, under its lower-cased name.
bool PackTables(const fs::path& tables, const fs::path& folder, std::vector<std::string>& bundleNames) {
    engine::AssetBundleWriter writer;
    // Missing tables are counted instead of ending the loop, so one run reports every absent file.
    // A single one is enough to stop the bundle from being written.
    int missing = 0;
    std::vector<std::string> names;
    for (TableManager::TABLE_NAME t : TableManager::LoadOrder()) names.emplace_back(TableManager::TableNameOf(t));
    // Sorting makes the order of the entries depend on the table names alone, not on the
    // registry's load order.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const fs::path file = tables / (name + ".xml");
        std::string bytes;
        if (!engine::ReadWholeFile(file, bytes)) {
            std::fprintf(stderr, "pack: missing table file %s\n", file.string().c_str());
            ++missing;
            continue;
        }
        writer.Add("assets/" + std::string(TableManager::TableScriptableObjectOneKey) + "/" + ToLowerAscii(name) + ".xml",
                   std::move(bytes));
    }
    if (missing) return false;
    // The object serves here only to derive the file name from key, type and flag. The same name
    // goes into the list, so what the manifest looks up is exactly what was written.
    const AssetBundleData bundle(nullptr, TableManager::TableScriptableObjectOneKey, AssetBundleType::ScriptableObject, true);
    const fs::path target = folder / bundle.GetAssetBundleName();
    std::string error;
    if (!writer.Write(target, &error)) {
        std::fprintf(stderr, "pack: %s\n", error.c_str());
        return false;
    }
    std::printf("pack: %s -> %s\n", Counted(writer.Count(), "table").c_str(), target.string().c_str());
    bundleNames.push_back(bundle.GetAssetBundleName());
    return true;
}

/// The placeholder skeletons the tables name, built, each with its recipe.
bool MakeSkeletons(const fs::path& tables, std::vector<std::pair<pack::SkeletonRecipe, std::string>>& out) {
    std::vector<pack::SkeletonRecipe> recipes;
    std::string error;
    if (!pack::SkeletonRecipesFromTables(tables, recipes, error)) {
        std::fprintf(stderr, "pack: %s\n", error.c_str());
        return false;
    }
    // The recipe is moved into the result at the end of each round, so building the skeleton and
    // reading it back, which both use the recipe, have to come before that. One skeleton that does
    // not read back fails the whole run.
    for (pack::SkeletonRecipe& recipe : recipes) {
        std::string text = engine::WriteSkeletonJson(*pack::BuildSkeleton(recipe));
        // What is shipped must read back: the runtime refuses anything its reader does not accept.
        const auto check = engine::SkeletonData::FromJson(text, recipe.name);
        if (!check) {
            std::fprintf(stderr, "pack: generated %s\n", check.Error().c_str());
            return false;
        }
        out.emplace_back(std::move(recipe), std::move(text));
    }
    return true;
}

/// One template bundle per skeleton, named after its template ("monster_01.0.1.bundle"), the skeleton inside at
/// its resources path, lower-cased like every bundle entry.
bool PackSkeletons(const std::vector<std::pair<pack::SkeletonRecipe, std::string>>& skeletons, const fs::path& folder,
                   std::vector<std::string>& bundleNames) {
    // Each skeleton gets a fresh writer, so a bundle holds exactly one entry. Bundles written
    // before a failure stay in the folder, but the caller stops there and no manifest is made from
    // them.
    for (const auto& [recipe, text] : skeletons) {
        engine::AssetBundleWriter writer;
        writer.Add("assets/" + ToLowerAscii(pack::SkeletonFilePath(recipe).generic_string()), text);
        const AssetBundleData bundle(nullptr, recipe.name, AssetBundleType::Prefab, false);
        std::string error;
        if (!writer.Write(folder / bundle.GetAssetBundleName(), &error)) {
            std::fprintf(stderr, "pack: %s\n", error.c_str());
            return false;
        }
        bundleNames.push_back(bundle.GetAssetBundleName());
    }
    std::printf("pack: %s -> %s\n", Counted(skeletons.size(), "skeleton").c_str(), folder.string().c_str());
    return true;
}

/// The skeleton files below `root`, each replacing the file of its name.
bool WriteSkeletonFiles(const std::vector<std::pair<pack::SkeletonRecipe, std::string>>& skeletons,
                        const fs::path& root) {
    for (const auto& [recipe, text] : skeletons) {
        const fs::path file = root / pack::SkeletonFilePath(recipe);
        // The error code form reports a failure instead of throwing, and a folder that already
        // exists is no error. This lets the command refresh files in a tree that is already
        // populated.
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec || !WriteText(file, text)) {
            std::fprintf(stderr, "pack: cannot write %s\n", file.string().c_str());
            return false;
        }
    }
    std::printf("pack: %s below %s\n", Counted(skeletons.size(), "skeleton file").c_str(), root.string().c_str());
    return true;
}

/// One atlas bundle per atlas the content names: its index and pages from content/Texture/<Atlas>/ when that
/// folder holds the art, otherwise a generated placeholder page with a cell per sprite.
bool PackAtlases(const fs::path& content, const fs::path& folder, std::vector<std::string>& bundleNames) {
    const SpriteNameSet names = PlaceholderAtlases::CollectSpriteNames(content);
    int generated = 0;
    for (const auto& [atlas, sprites] : names) {
        // The entry paths use the lower-cased atlas name, while the art on disk is looked up under
        // the name as the content spells it, which matters on case-sensitive file systems.
        const std::string lower = ToLowerAscii(atlas);
        const std::string prefix = "assets/texture/" + lower + "/";
        engine::AssetBundleWriter writer;
        const fs::path art = content / "Texture" / atlas;
        std::string index;
        // The index file decides which way an atlas goes: if it can be read, the pages must come
        // from the same folder, and a missing page is an error and not a reason to fall back to
        // generated art.
        if (engine::ReadWholeFile(art / (atlas + ".atlas"), index)) {
            writer.Add(prefix + lower + ".atlas", index);
            // The index is parsed only to learn which page files to add; the bundle receives its
            // text unchanged. Page names keep their spelling for reading from disk and are
            // lower-cased for the entry path.
            const nlohmann::json doc = nlohmann::json::parse(index, nullptr, false);
            if (doc.is_object() && doc.contains("pages") && doc["pages"].is_array()) {
                for (const auto& page : doc["pages"]) {
                    std::string bytes;
                    if (!page.is_string() || !engine::ReadWholeFile(art / page.get<std::string>(), bytes)) {
                        // The page value is printed with dump because it may be something other
                        // than a string, for which get would throw.
                        std::fprintf(stderr, "pack: atlas %s: missing page %s\n", atlas.c_str(), page.dump().c_str());
                        return false;
                    }
                    writer.Add(prefix + ToLowerAscii(page.get<std::string>()), std::move(bytes));
                }
            }
        } else {
            const PlaceholderAtlas made = PlaceholderAtlases::Make(atlas, sprites);
            writer.Add(prefix + lower + ".atlas", made.index);
            writer.Add(prefix + ToLowerAscii(made.pageName), made.page.EncodeToPNG());
            // Counts the atlases without art of their own, so the summary line shows how many
            // still use placeholders.
            ++generated;
        }
        const AssetBundleData bundle(nullptr, atlas, AssetBundleType::Atlas, false);
        std::string error;
        if (!writer.Write(folder / bundle.GetAssetBundleName(), &error)) {
            std::fprintf(stderr, "pack: %s\n", error.c_str());
            return false;
        }
        bundleNames.push_back(bundle.GetAssetBundleName());
    }
    std::printf("pack: %s (%d with placeholder art) -> %s\n", Counted(names.size(), "atlas", "atlases").c_str(), generated,
                folder.string().c_str());
    return true;
}

/// The placeholder world art: part sprites dressed on the first humanoid skeleton, backgrounds and the tile.
bool MakeWorldArt(const fs::path& tables, const std::vector<std::pair<pack::SkeletonRecipe, std::string>>& skeletons,
                  std::vector<pack::ArtFile>& out) {
    std::string error;
    // The first match in recipe order is used, so the order in which the recipes come from the
    // tables decides which skeleton the parts are sized on.
    const auto humanoid = std::find_if(skeletons.begin(), skeletons.end(), [](const auto& s) {
        return s.first.shape == pack::SkeletonShape::HUMANOID;
    });
    if (humanoid == skeletons.end()) {
        std::fprintf(stderr, "pack: the tables name no humanoid skeleton to dress costume parts on\n");
        return false;
    }
    // The skeleton is built again from its recipe, because the list keeps only the recipe and the
    // JSON text. Parts are appended before backgrounds, and the short circuit means the printed
    // error belongs to the step that failed first.
    if (!pack::MakeCostumePartArt(tables, *pack::BuildSkeleton(humanoid->first), out, error) ||
        !pack::MakeBackgroundArt(tables, out, error)) {
        std::fprintf(stderr, "pack: %s\n", error.c_str());
        return false;
    }
    return true;
}

/// The art files below `root`, each replacing the file of its name.
bool WriteArtFiles(const std::vector<pack::ArtFile>& art, const fs::path& root) {
    for (const pack::ArtFile& file : art) {
        const fs::path target = root / file.path;
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (ec || !WriteText(target, file.bytes)) {
            std::fprintf(stderr, "pack: cannot write %s\n", target.string().c_str());
            return false;
        }
    }
    std::printf("pack: %s below %s\n", Counted(art.size(), "art file").c_str(), root.string().c_str());
    return true;
}

/// One bundle per bundle name and kind the art names, its files at their resources paths, lower-cased.
bool PackArt(const std::vector<pack::ArtFile>& art, const fs::path& folder, std::vector<std::string>& bundleNames) {
    // Indexing the map creates an empty writer the first time a pair of name and type appears.
    // Files that share a bundle name but differ in type go to separate writers. The map is sorted,
    // so the bundles are written and listed by name and then type, whatever the order of the art.
    std::map<std::pair<std::string, AssetBundleType>, engine::AssetBundleWriter> writers;
    for (const pack::ArtFile& file : art)
        writers[{file.bundle, file.type}].Add("assets/" + ToLowerAscii(file.path.generic_string()), file.bytes);
    for (auto& [key, writer] : writers) {
        const AssetBundleData bundle(nullptr, key.first, key.second, false);
        std::string error;
        if (!writer.Write(folder / bundle.GetAssetBundleName(), &error)) {
            std::fprintf(stderr, "pack: %s\n", error.c_str());
            return false;
        }
        bundleNames.push_back(bundle.GetAssetBundleName());
    }
    std::printf("pack: %s of world art -> %s\n", Counted(writers.size(), "bundle").c_str(), folder.string().c_str());
    return true;
}

/// "AssetBundleData/<version>" and one "name/md5/size" line per bundle, in the order given.
bool WriteManifest(const fs::path& folder, const std::vector<std::string>& bundleNames) {
    std::string text = "AssetBundleData/1\n";
    // Hash and size are taken from the files on disk, so every bundle must be completely written
    // by now and not change afterwards. The order of the names becomes the order of the lines.
    for (const std::string& name : bundleNames) {
        const auto md5 = engine::Md5::HexOfFile(folder / name);
        std::error_code ec;
        const auto size = fs::file_size(folder / name, ec);
        if (!md5 || ec) {
            std::fprintf(stderr, "pack: cannot read %s\n", (folder / name).string().c_str());
            return false;
        }
        text += name + "/" + *md5 + "/" + std::to_string(size) + "\n";
    }
    return WriteText(folder / "AssetBundleData.txt", text);
}

} // namespace

int main(int argc, char** argv) {
    // The source tree's content by default, so pack works from any folder.
    fs::path tables;
    // CLIENT_SOURCE_DIR is a path fixed at build time, so a program moved to another machine needs
    // --content or --tables.
    fs::path content = fs::path(CLIENT_SOURCE_DIR) / "content";
    fs::path out;
    fs::path cdn;
    std::string platform;
    fs::path skeletonRoot;
    fs::path artRoot;
    std::optional<std::string> gameServerText;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so a last argument with nothing after it is a usage error
        // whatever it says. Each branch below steps over its value, and an option given twice
        // keeps the later one.
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        if (arg == "--tables") tables = argv[++i];
        else if (arg == "--content") content = argv[++i];
        else if (arg == "--out") out = argv[++i];
        else if (arg == "--cdn") cdn = argv[++i];
        else if (arg == "--platform") platform = argv[++i];
        else if (arg == "--game-server") gameServerText = argv[++i];
        else if (arg == "--skeletons") skeletonRoot = argv[++i];
        else if (arg == "--art") artRoot = argv[++i];
        else {
            Usage();
            return 2;
        }
    }
    // Exit code 2 stands for a wrong command line and 1 for work that failed. The two bundle
    // targets exclude each other, while --skeletons and --art may be combined with either or used
    // alone. An empty platform is accepted and puts the files directly below CDN/.
    if ((!out.empty() && !cdn.empty()) || (out.empty() && cdn.empty() && skeletonRoot.empty() && artRoot.empty()) ||
        (!platform.empty() && platform != "Android" && platform != "iOS" && platform != "Windows" && platform != "OSX")) {
        Usage();
        return 2;
    }
    // The default is settled after the loop, so --content also moves the table folder, wherever it
    // stands on the command line. An explicit --tables wins over it.
    if (tables.empty()) tables = content / "tables";
    std::error_code ec;
    if (!fs::is_directory(tables, ec)) {
        std::fprintf(stderr, "pack: no table folder at %s (give --tables DIR or --content DIR)\n", tables.string().c_str());
        return 1;
    }
    std::optional<GameServer> gameServer;
    if (gameServerText) {
        gameServer = ParseGameServer(*gameServerText);
        if (!gameServer) {
            std::fprintf(stderr,
                         "pack: --game-server takes HOST:PORT (a host without spaces, a port from 1 to 65535), "
                         "not '%s'\n",
                         gameServerText->c_str());
            return 2;
        }
        if (cdn.empty()) {
            std::fprintf(stderr, "pack: --game-server needs --cdn\n");
            return 2;
        }
    }
    const fs::path state = content / "ServerInfo" / "ServerState.json";
    // The document is needed only at the very end, but its absence is reported here, before
    // anything is generated or written.
    if (gameServer && !fs::is_regular_file(state, ec)) {
        std::fprintf(stderr, "pack: --game-server needs %s to write it into\n", state.string().c_str());
        return 1;
    }
    // Skeletons and art are generated in every mode, even if only one of them is asked for,
    // because the costume parts need a humanoid from the skeleton list. Tables without one
    // therefore fail a run with --skeletons alone as well, though its skeleton files are written
    // by then.
    std::vector<std::pair<pack::SkeletonRecipe, std::string>> skeletons;
    if (!MakeSkeletons(tables, skeletons)) return 1;
    if (!skeletonRoot.empty() && !WriteSkeletonFiles(skeletons, skeletonRoot)) return 1;
    std::vector<pack::ArtFile> art;
    if (!MakeWorldArt(tables, skeletons, art)) return 1;
    if (!artRoot.empty() && !WriteArtFiles(art, artRoot)) return 1;
    // A run that only refreshes loose files is done here; the rest needs a bundle folder.
    if (out.empty() && cdn.empty()) return 0;

    // With --cdn dist --platform iOS the bundles go to dist/CDN/iOS, while --out uses its folder
    // as given and ignores the platform.
    const fs::path folder = cdn.empty() ? out : cdn / "CDN" / platform;
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "pack: cannot create %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    // Filled in the order of the calls below: tables, skeletons, atlases, art. Manifest lines
    // follow the same order.
    std::vector<std::string> bundleNames;
    if (!PackTables(tables, folder, bundleNames)) return 1;
    if (!PackSkeletons(skeletons, folder, bundleNames)) return 1;
    if (!PackAtlases(content, folder, bundleNames)) return 1;
    if (!PackArt(art, folder, bundleNames)) return 1;
    // With --out the bundles are the whole result: no manifest, archive or server-state document
    // is written.
    if (cdn.empty()) return 0;

    // Comes before the archive, which contains a copy of the manifest. The archive itself is not
    // among the bundle names, so the manifest has no line for it.
    if (!WriteManifest(folder, bundleNames)) return 1;
    // The first-install archive: the manifest and every bundle, flat.
    const fs::path staging = cdn / ".archive";
    // Clears what an interrupted run may have left behind. Stale files would otherwise be zipped
    // along, and copy_file without an overwrite option fails on a target that exists.
    fs::remove_all(staging, ec);
    fs::create_directories(staging, ec);
    fs::copy_file(folder / "AssetBundleData.txt", staging / "AssetBundleData.txt", ec);
    for (const std::string& name : bundleNames) fs::copy_file(folder / name, staging / name, ec);
    // The result is stored before the staging folder is removed, because remove_all overwrites the
    // error code tested here.
    const bool zipped = !ec && ZipUtil::CompressTo(staging, folder / "AssetBundleData.zip");
    fs::remove_all(staging, ec);
    if (!zipped) {
        std::fprintf(stderr, "pack: cannot write %s\n", (folder / "AssetBundleData.zip").string().c_str());
        return 1;
    }
    const fs::path servedState = cdn / "ServerInfo" / "ServerState.json";
    // The document is optional without --game-server: content that has none produces a CDN folder
    // without it, and the run still succeeds.
    if (fs::is_regular_file(state, ec)) {
        fs::create_directories(cdn / "ServerInfo", ec);
        if (gameServer) {
            if (!WriteServerState(state, servedState, *gameServer)) return 1;
            std::printf("pack: game server %s:%d in %s\n", gameServer->host.c_str(), gameServer->port,
                        servedState.string().c_str());
        } else {
            // Overwriting has to be asked for, or a second run into the same CDN folder would fail
            // on the document copied by the first.
            fs::copy_file(state, servedState, fs::copy_options::overwrite_existing, ec);
            if (ec) {
                std::fprintf(stderr, "pack: cannot copy %s\n", state.string().c_str());
                return 1;
            }
        }
    }
    std::printf("pack: CDN folder %s (%s, manifest, archive)\n", folder.string().c_str(),
                Counted(bundleNames.size(), "bundle").c_str());
    return 0;
}
