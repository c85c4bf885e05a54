// Bundle records and bundle file names.
#include "core/resources/AssetBundleData.h"

#include <array>

// Builds bundle records and their file names from a lower-cased name, a kind number and a static
// flag. Lower-casing touches A to Z only and leaves other bytes as they are, so it does not depend
// on the locale.
std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view AssetBundleTypeName(AssetBundleType type) {
    static constexpr std::array<std::string_view, 10> names{"Prefab", "Atlas",            "Audio", "Texture", "XML",
                                                            "Text",   "ScriptableObject", "Scene", "Sprite",  "Max"};
    const int v = static_cast<int>(type);
    // Any value outside 0..9 shares the last name with Max itself.
    return v >= 0 && v < 10 ? names[static_cast<size_t>(v)] : names[9];
}

AssetBundleData::AssetBundleData(std::unique_ptr<engine::AssetBundle> bundle, std::string_view name,
                                 AssetBundleType type, bool isStatic)
    : AssetBundle(std::move(bundle)), AssetName(ToLowerAscii(name)), Type(type), IsStatic(isStatic) {}

std::string AssetBundleData::GetAssetBundleName() const {
    // A static Atlas bundle named "Main" gives "main.1.0." followed by the bundle extension; the
    // dynamic one gives "main.1.1.".
    return AssetName + "." + std::to_string(static_cast<int>(Type)) + "." + (IsStatic ? "0" : "1") + "." +
           std::string(engine::AssetExtension::Bundle);
}
