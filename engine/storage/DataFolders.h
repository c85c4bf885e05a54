// DataFolders: where the application keeps its persistent, documents and temporary data, rooted at one base.
#pragma once

#include <filesystem>

namespace engine {

/// Process-wide folder settings. By default the base is "userdata" below the working directory; the client's
/// --data-dir and tests (a temporary folder) set it. Folders are created on first use.
class DataFolders {
public:
    /// Sets the base; persistent, documents and temporary become base/"persistent", base/"documents", base/"temporary".
    /// Also points the stored preferences at the new persistent folder.
    static void SetBase(const std::filesystem::path& base);
    /// Overrides the persistent folder alone (and moves the stored preferences with it).
    static void SetPersistent(const std::filesystem::path& folder);
    static std::filesystem::path Base();
    static std::filesystem::path Persistent();
    static std::filesystem::path Documents();
    static std::filesystem::path Temporary();
};

} // namespace engine
