// Platform folders and the manifest file-name rule.
#include "core/bundle/AssetBundleUtile.h"

#include "engine/assets/Asset.h"

// Turns a platform into its content-server folder and decides which manifest names may become
// local file names. CurrentPlatform fixes its answer at compile time, and the folder lookup turns
// that value into text, or into no value for Other, which a caller has to handle. The name check
// is independent of both, and none of them keeps state.
std::optional<std::string> AssetBundleUtile::GetPlatformFolderForAssetBundles(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::Android: return std::string(Android);
    case RuntimePlatform::iPhonePlayer: return std::string(iOS);
    case RuntimePlatform::WindowsPlayer: return std::string(StandaloneWindows64);
    case RuntimePlatform::OSXPlayer: return std::string(StandaloneOSXUniversal);
    case RuntimePlatform::Other: break;
    }
    return std::nullopt;
}

AssetBundleUtile::RuntimePlatform AssetBundleUtile::CurrentPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::Other;
#endif
}

bool AssetBundleUtile::IsSafeBundleFileName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    for (char c : name) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would fail the 0x20 test
        // without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    }
    // Every '.'-separated part is non-empty: this refuses ".", "..", leading or doubled dots.
    size_t start = 0;
    while (true) {
        const size_t dot = name.find('.', start);
        const size_t end = dot == std::string_view::npos ? name.size() : dot;
        // In "a..b" the second part starts at 2, where the next dot also is, so it is empty. A
        // trailing dot fails too, because start then equals the size.
        if (end == start) return false;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    const std::string suffix = std::string(".").append(engine::AssetExtension::Bundle);
    return name.size() > suffix.size() && name.ends_with(suffix);
}
