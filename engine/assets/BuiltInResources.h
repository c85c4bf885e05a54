// BuiltInResources: the read-only resources folder shipped with the application, looked up by extension-less path.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

/// Resources are addressed like "TableScriptableObject/Item": folders below the root, then the file name
/// without its extension. A prefix alias maps a virtual folder onto a real one ("TableScriptableObject/" ->
/// "tables/"), so content keeps its own layout. Paths from outside are checked: no absolute paths, no "." or
/// ".." segments, no backslashes, so a lookup never leaves the root.
class BuiltInResources {
public:
    BuiltInResources() = default;
    explicit BuiltInResources(std::filesystem::path root) : _root(std::move(root)) {}

    void SetRoot(std::filesystem::path root) { _root = std::move(root); }
    const std::filesystem::path& Root() const { return _root; }

    /// Maps paths starting with `virtualPrefix` to `realPrefix` (both '/'-separated, ending in '/').
    void AddAlias(std::string virtualPrefix, std::string realPrefix);

    /// The file for `path`, or empty when there is none or the path is not a plain relative path.
    /// When several files share the stem, `preferred` picks among them; otherwise the first by name.
    std::filesystem::path Resolve(std::string_view path, AssetKind preferred = AssetKind::Unknown) const;

    /// Loads the file for `path` as an asset; null when not found or unreadable.
    AssetPtr Load(std::string_view path, AssetKind preferred = AssetKind::Unknown) const;

    /// True when `path` is relative, '/'-separated, and has no empty, "." or ".." segment.
    static bool IsSafeRelativePath(std::string_view path);

private:
    /// `path` with its first matching alias prefix replaced.
    std::string MapAlias(std::string_view path) const;

    std::filesystem::path _root;
    std::vector<std::pair<std::string, std::string>> _aliases;
};

/// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& file, std::string& out);

} // namespace engine
