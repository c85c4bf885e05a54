// CdnContent: a small CDN built in a test: the table bundle from content/tables, an atlas and a dynamic bundle,
// their manifest and the first-install archive, plus a resources copy whose environment points at a CDN URL.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/resources/AssetBundleData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/web/Md5.h"
#include "shell/bundle/ZipUtil.h"

namespace test_support {

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

struct CdnBundle {
    std::string name;  ///< the manifest name
    std::string bytes;
};

/// Builds the bundles in `work`; Manifest() and Archive() describe them.
class CdnContent {
public:
    explicit CdnContent(const std::filesystem::path& work) : work_(work) {
        std::filesystem::create_directories(work_);
        engine::AssetBundleWriter tables;
        // The same layout the content build writes: every table XML under the table bundle's folder.
        std::vector<std::filesystem::path> files;
        for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(CLIENT_SOURCE_DIR) / "content/tables"))
            if (f.path().extension() == ".xml") files.push_back(f.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::string bytes;
            engine::ReadWholeFile(file, bytes);
            tables.Add("assets/tablescriptableobject/" + ToLowerAscii(file.stem().string()) + ".xml", std::move(bytes));
        }
        Add("tablescriptableobject.6.0.bundle", tables);
        engine::AssetBundleWriter atlas;
        atlas.Add("assets/texture/gacha/gacha.atlas",
                  R"({"name":"Gacha","pages":["gacha_0.png"],"sprites":[{"name":"banner","page":0,"x":0,"y":0,"w":8,"h":8}]})");
        Add("gacha.1.0.bundle", atlas);
        engine::AssetBundleWriter hero;
        hero.Add("assets/prefab/actor/hero/hero.json", R"({"name":"hero"})");
        Add("hero.0.1.bundle", hero);
    }

    const std::vector<CdnBundle>& Bundles() const { return bundles_; }
    const CdnBundle& Bundle(const std::string& name) const {
        for (const auto& b : bundles_)
            if (b.name == name) return b;
        return bundles_.front();
    }
    /// Replaces a bundle's content (a new version on the server).
    void Change(const std::string& name, const std::string& extra) {
        for (auto& b : bundles_)
            if (b.name == name) b.bytes += extra;
    }

    /// "AssetBundleData/<version>" then one "name/md5/size" line per bundle.
    std::string Manifest(int version) const {
        std::string text = "AssetBundleData/" + std::to_string(version) + "\n";
        for (const auto& b : bundles_)
            text += b.name + "/" + engine::Md5::HexOf(b.bytes) + "/" + std::to_string(b.bytes.size()) + "\n";
        return text;
    }

    /// A zip of the manifest and every bundle.
    std::string Archive(int version) const {
        const std::filesystem::path folder = work_ / "archive";
        std::filesystem::remove_all(folder);
        WriteAll(folder / "AssetBundleData.txt", Manifest(version));
        for (const auto& b : bundles_) WriteAll(folder / b.name, b.bytes);
        const std::filesystem::path zip = work_ / "archive.zip";
        ZipUtil::CompressTo(folder, zip);
        return ReadAll(zip);
    }

    /// A copy of content/ whose environment runs from bundles at `cdnBaseUrl`.
    std::filesystem::path Resources(const std::string& cdnBaseUrl) const {
        const std::filesystem::path root = work_ / "resources";
        std::filesystem::remove_all(root);
        std::filesystem::copy(std::filesystem::path(CLIENT_SOURCE_DIR) / "content", root,
                              std::filesystem::copy_options::recursive);
        WriteAll(root / "ScriptableObject/SystemEnvironment.json",
                 R"({"ClientVersionInfo":"1.0.31.3","ServerVersionInfo":"1.0.0.3","Language":"KR",)"
                 R"("AssetPackage":"BundlesPack","CDNServerURL":")" + cdnBaseUrl + R"("})");
        return root;
    }

private:
    void Add(const std::string& name, const engine::AssetBundleWriter& writer) {
        const std::filesystem::path file = work_ / name;
        writer.Write(file);
        bundles_.push_back({name, ReadAll(file)});
    }

    std::filesystem::path work_;
    std::vector<CdnBundle> bundles_;
};

} // namespace test_support
