// AssetBundleUtile: platform folders of the content server and the rule for file names taken from a manifest.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Static.
class AssetBundleUtile {
public:
    AssetBundleUtile() = delete;

    /// Platforms that have a folder on the content server; Other has none.
    enum class RuntimePlatform : int { Android = 0, iPhonePlayer = 1, WindowsPlayer = 2, OSXPlayer = 3, Other = 4 };

    static constexpr std::string_view Android = "Android";
    static constexpr std::string_view iOS = "iOS";
    static constexpr std::string_view StandaloneWindows64 = "Windows";
    static constexpr std::string_view StandaloneOSXUniversal = "OSX";

    /// Nothing reads it.
    static int Version() { return _version; }

    /// The folder name of `platform`; no value for platforms without one.
    static std::optional<std::string> GetPlatformFolderForAssetBundles(RuntimePlatform platform);
    /// The platform this build runs on.
    static RuntimePlatform CurrentPlatform();

    /// Whether a name read from a manifest or an archive may name a file of the persistent data folder:
    /// a plain bundle file name ending in ".bundle", with no separator, control character, ':' or empty
    /// '.'-separated part (so no "..", no leading dot), at most 200 bytes. Everything else is refused.
    static bool IsSafeBundleFileName(std::string_view name);

private:
    static constexpr int _version = 1;
};
