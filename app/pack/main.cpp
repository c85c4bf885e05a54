// pack: builds the table bundle from the table files (content/tables -> tablescriptableobject.6.0.bundle).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/resources/AssetBundleData.h"
#include "data/tables/TableManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltInResources.h"

namespace {
void Usage() {
    std::fprintf(stderr, "usage: pack [--tables DIR] --out DIR\n"
                         "  --tables DIR  folder of table XML files (default: content/tables)\n"
                         "  --out DIR     folder that receives the bundle files\n");
}
} // namespace

int main(int argc, char** argv) {
    std::filesystem::path tables = "content/tables";
    std::filesystem::path out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--tables" || arg == "--out") && i + 1 < argc) {
            (arg == "--tables" ? tables : out) = argv[++i];
        } else {
            Usage();
            return 2;
        }
    }
    if (out.empty()) {
        Usage();
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "pack: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }

    // Every table the registry loads must be there; a missing one is an error here rather than an empty table later.
    engine::AssetBundleWriter writer;
    int missing = 0;
    std::vector<std::string> names;
    for (TableManager::TABLE_NAME t : TableManager::LoadOrder()) names.emplace_back(TableManager::TableNameOf(t));
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::filesystem::path file = tables / (name + ".xml");
        std::string bytes;
        if (!engine::ReadWholeFile(file, bytes)) {
            std::fprintf(stderr, "pack: missing table file %s\n", file.string().c_str());
            ++missing;
            continue;
        }
        writer.Add("assets/" + std::string(TableManager::TableScriptableObjectOneKey) + "/" + ToLowerAscii(name) + ".xml",
                   std::move(bytes));
    }
    if (missing) return 1;
    const AssetBundleData bundle(nullptr, TableManager::TableScriptableObjectOneKey, AssetBundleType::ScriptableObject, true);
    const std::filesystem::path target = out / bundle.GetAssetBundleName();
    std::string error;
    if (!writer.Write(target, &error)) {
        std::fprintf(stderr, "pack: %s\n", error.c_str());
        return 1;
    }
    std::printf("pack: %zu tables -> %s\n", writer.Count(), target.string().c_str());
    return 0;
}
