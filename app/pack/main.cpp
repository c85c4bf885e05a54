// pack: builds the bundles from content/ and, with --cdn, the CDN folder: bundles, manifest, first-install archive.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/bundle/ZipUtil.h"
#include "core/resources/AssetBundleData.h"
#include "data/tables/TableManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/web/Md5.h"

namespace {

namespace fs = std::filesystem;

void Usage() {
    std::fprintf(stderr, "usage: pack [--tables DIR] [--content DIR] (--out DIR | --cdn DIR) [--platform NAME]\n"
                         "  --tables DIR    folder of table XML files (default: content/tables)\n"
                         "  --content DIR   the content folder (default: content); its ServerInfo/ServerState.json\n"
                         "                  is copied to the CDN's ServerInfo/ when present\n"
                         "  --out DIR       folder that receives the bundle files\n"
                         "  --cdn DIR       CDN base folder: writes DIR/CDN/<platform>/ (bundles, AssetBundleData.txt,\n"
                         "                  AssetBundleData.zip) and DIR/ServerInfo/ServerState.json\n"
                         "  --platform NAME platform folder below CDN/ (Android, iOS, Windows, OSX; default none)\n");
}

bool WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

/// The table bundle: every table the registry loads, under its lower-cased name.
bool PackTables(const fs::path& tables, const fs::path& folder, std::vector<std::string>& bundleNames) {
    engine::AssetBundleWriter writer;
    int missing = 0;
    std::vector<std::string> names;
    for (TableManager::TABLE_NAME t : TableManager::LoadOrder()) names.emplace_back(TableManager::TableNameOf(t));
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
    const AssetBundleData bundle(nullptr, TableManager::TableScriptableObjectOneKey, AssetBundleType::ScriptableObject, true);
    const fs::path target = folder / bundle.GetAssetBundleName();
    std::string error;
    if (!writer.Write(target, &error)) {
        std::fprintf(stderr, "pack: %s\n", error.c_str());
        return false;
    }
    std::printf("pack: %zu tables -> %s\n", writer.Count(), target.string().c_str());
    bundleNames.push_back(bundle.GetAssetBundleName());
    return true;
}

/// "AssetBundleData/<version>" and one "name/md5/size" line per bundle, in the order given.
bool WriteManifest(const fs::path& folder, const std::vector<std::string>& bundleNames) {
    std::string text = "AssetBundleData/1\n";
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
    fs::path tables = "content/tables";
    fs::path content = "content";
    fs::path out;
    fs::path cdn;
    std::string platform;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        if (arg == "--tables") tables = argv[++i];
        else if (arg == "--content") content = argv[++i];
        else if (arg == "--out") out = argv[++i];
        else if (arg == "--cdn") cdn = argv[++i];
        else if (arg == "--platform") platform = argv[++i];
        else {
            Usage();
            return 2;
        }
    }
    if (out.empty() == cdn.empty() ||
        (!platform.empty() && platform != "Android" && platform != "iOS" && platform != "Windows" && platform != "OSX")) {
        Usage();
        return 2;
    }
    const fs::path folder = cdn.empty() ? out : cdn / "CDN" / platform;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "pack: cannot create %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::vector<std::string> bundleNames;
    if (!PackTables(tables, folder, bundleNames)) return 1;
    if (cdn.empty()) return 0;

    if (!WriteManifest(folder, bundleNames)) return 1;
    // The first-install archive: the manifest and every bundle, flat.
    const fs::path staging = cdn / ".archive";
    fs::remove_all(staging, ec);
    fs::create_directories(staging, ec);
    fs::copy_file(folder / "AssetBundleData.txt", staging / "AssetBundleData.txt", ec);
    for (const std::string& name : bundleNames) fs::copy_file(folder / name, staging / name, ec);
    const bool zipped = !ec && ZipUtil::CompressTo(staging, folder / "AssetBundleData.zip");
    fs::remove_all(staging, ec);
    if (!zipped) {
        std::fprintf(stderr, "pack: cannot write %s\n", (folder / "AssetBundleData.zip").string().c_str());
        return 1;
    }
    const fs::path state = content / "ServerInfo" / "ServerState.json";
    if (fs::is_regular_file(state, ec)) {
        fs::create_directories(cdn / "ServerInfo", ec);
        fs::copy_file(state, cdn / "ServerInfo" / "ServerState.json", fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "pack: cannot copy %s\n", state.string().c_str());
            return 1;
        }
    }
    std::printf("pack: CDN folder %s (%zu bundles, manifest, archive)\n", folder.string().c_str(), bundleNames.size());
    return 0;
}
