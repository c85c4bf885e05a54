// SystemEnvironment: reading the settings asset, the version texts and the minimum-version test.
#include "core/environment/SystemEnvironment.h"

#include <sys/utsname.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "core/bundle/AssetBundleUtile.h"
#include "core/resources/ResourceManager.h"
#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/services/DeviceInfo.h"
#include "engine/storage/Preferences.h"
#include "engine/text/TextFormat.h"

namespace {

using Json = nlohmann::json;

/// The settings last loaded in the current run, kept by the Application.
struct Loaded {
    // This shared ownership keeps the object behind the raw pointer from Instance alive until
    // settings from another asset replace it.
    std::shared_ptr<SystemEnvironment> environment;
    // Compared by pointer in FromAsset, so the same asset object yields the same settings object
    // without parsing again.
    engine::AssetPtr asset;
    engine::Ref<ResourceManager> loader; // a new loader loads anew
};

/// Outside a run there is nothing to share the settings with.
Loaded* LastLoaded() { return engine::Application::HasCurrent() ? &engine::ApplicationStore<Loaded>() : nullptr; }

// Accepts one to nine decimal digits, without sign or spaces. Nine digits give at most 999999999,
// which fits a 32-bit int, so the from_chars result needs no check. On refusal `out` is left
// unchanged.
bool ParsePart(std::string_view text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    std::from_chars(text.data(), text.data() + text.size(), out);
    return true;
}

// A number is tried before the names and is not limited to the enumerators: "7" becomes build type
// 7, which BuildTypeName later prints as "7". The names are case-sensitive.
std::optional<SystemEnvironment::BuildType> ParseBuildType(std::string_view text) {
    int number = 0;
    if (ParsePart(text, number)) return static_cast<SystemEnvironment::BuildType>(number);
    if (text == "DEV") return SystemEnvironment::BuildType::DEV;
    if (text == "CBT") return SystemEnvironment::BuildType::CBT;
    if (text == "TEST") return SystemEnvironment::BuildType::TEST;
    if (text == "Release") return SystemEnvironment::BuildType::Release;
    return std::nullopt;
}

template <class E> std::optional<E> EnumFromJson(const Json& v, std::optional<E> (*byName)(std::string_view)) {
    // A JSON integer is cast directly, without looking it up among the names. A fractional number
    // such as 1.0 or a boolean matches neither branch and counts as unreadable.
    if (v.is_number_integer()) return static_cast<E>(v.get<int>());
    if (v.is_string()) return byName(v.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<SystemEnvironment::AssetPackageType> ParsePackage(std::string_view s) {
    if (s == "DefaultPack") return SystemEnvironment::AssetPackageType::DefaultPack;
    if (s == "BundlesPack") return SystemEnvironment::AssetPackageType::BundlesPack;
    return std::nullopt;
}

std::optional<SystemEnvironment::ScreenType> ParseScreen(std::string_view s) {
    if (s == "None") return SystemEnvironment::ScreenType::None;
    if (s == "ExtraFit") return SystemEnvironment::ScreenType::ExtraFit;
    if (s == "FixedWidth") return SystemEnvironment::ScreenType::FixedWidth;
    if (s == "FixedHeight") return SystemEnvironment::ScreenType::FixedHeight;
    return std::nullopt;
}

bool IsHttpUrl(std::string_view url) {
    return (url.starts_with("http://") && url.size() > 7) || (url.starts_with("https://") && url.size() > 8);
}

} // namespace

// ---- VersionInfo ----

engine::Result<SystemEnvironment::VersionInfo> SystemEnvironment::VersionInfo::Parse(std::string_view fullVersion) {
    std::string_view parts[4];
    size_t count = 0;
    size_t start = 0;
    // Stops at the fourth part or at the end of the text. "1.0.31" leaves with count 3;
    // "1.0.31.3.9" leaves with count 4 and "3" as the last part, so "9" is not looked at.
    while (count < 4) {
        const size_t dot = fullVersion.find(_separators, start);
        // After a trailing dot, start equals the size, and substr then gives an empty part instead
        // of throwing. "1.0." thus reaches count 3 and is refused by ParsePart.
        parts[count++] = fullVersion.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    auto fail = [&](std::string reason) -> engine::Error {
        return engine::Error{"version \"" + std::string(fullVersion) + "\": " + reason};
    };
    if (count < 3) return fail("needs major.minor.little[.type]");
    VersionInfo v;
    if (!ParsePart(parts[0], v.MajorVersion) || !ParsePart(parts[1], v.MinorVersion) ||
        !ParsePart(parts[2], v.LittleVersion)) {
        return fail("a part is not a decimal number");
    }
    if (count == 4) {
        // An empty fourth part, as in "1.0.31.", is an error and does not fall back to DEV; that
        // default needs the part to be absent.
        auto type = ParseBuildType(parts[3]);
        if (!type) return fail("the build type is not a number");
        v.Type = *type;
    }
    return v;
}

std::string BuildTypeName(SystemEnvironment::BuildType type) {
    switch (type) {
    case SystemEnvironment::BuildType::DEV: return "DEV";
    case SystemEnvironment::BuildType::CBT: return "CBT";
    case SystemEnvironment::BuildType::TEST: return "TEST";
    case SystemEnvironment::BuildType::Release: return "Release";
    }
    // Reached by values without an enumerator, which Parse can produce from a numeric build type.
    return std::to_string(static_cast<int>(type));
}

std::string SystemEnvironment::VersionInfo::FullVersion() const {
    return std::to_string(MajorVersion) + '.' + std::to_string(MinorVersion) + '.' + std::to_string(LittleVersion) +
           ' ' + BuildTypeName(Type);
}

std::string SystemEnvironment::VersionInfo::ServerVersion() const {
    return std::to_string(MajorVersion) + '.' + std::to_string(MinorVersion);
}

// ---- loading ----

SystemEnvironment* SystemEnvironment::Instance() {
    Loaded& last = *LastLoaded();
    // Cached settings count only while the loader they came through is still there; otherwise the
    // asset is requested again.
    if (last.environment && last.loader) return last.environment.get();
    engine::AssetPtr asset =
        ResourceManager::Instance().Load(SettingsAssetName, AssetBundleType::ScriptableObject);
    // FromAsset also puts the object into the run's store, which keeps it alive after this local
    // pointer is gone.
    std::shared_ptr<SystemEnvironment> environment = asset ? FromAsset(asset) : nullptr;
    if (!environment) {
        engine::Log::Error("There is no SystemEnvironment");
        return nullptr;
    }
    // Needed when FromAsset returns early for an asset it already knows, since that path leaves
    // the loader untouched. Without this, each later call would go through the load again.
    last.loader = &ResourceManager::Instance();
    return environment.get();
}

std::shared_ptr<SystemEnvironment> SystemEnvironment::FromAsset(const engine::AssetPtr& asset) {
    if (!asset) return nullptr;
    Loaded* last = LastLoaded();
    // The scene managers and Instance share one settings object per asset.
    if (last && last->asset == asset && last->environment) return last->environment;
    std::shared_ptr<SystemEnvironment> environment = FromJson(asset->Bytes(), asset->Origin());
    if (!environment) return nullptr;
    environment->_source = asset;
    // Must follow FromJson, because the bundle URL is built from the CDN address read there and is
    // empty until now.
    environment->Init();
    // Outside a run nothing is shared: each call parses again and the caller holds the only
    // reference.
    if (!last) return environment;
    last->environment = environment;
    last->asset = asset;
    // Settings may be read before a ResourceManager exists. The null loader then sends the next
    // Instance call through the load path, which fills it in.
    last->loader = ResourceManager::IsNull() ? nullptr : &ResourceManager::Instance();
    return environment;
}

std::shared_ptr<SystemEnvironment> SystemEnvironment::FromJson(std::string_view text, std::string_view origin) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test handles.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error("SystemEnvironment: " + std::string(origin) + " is not a JSON object");
        return nullptr;
    }
    // Starts from the member defaults, and the helpers below write a target only after its value
    // has been accepted. One bad setting therefore leaves the others intact.
    auto env = std::make_shared<SystemEnvironment>();
    auto bad = [&](const char* field) {
        engine::Log::Error("SystemEnvironment: " + std::string(origin) + ": setting " + field +
                           " has an unreadable value; the default is kept");
    };
    auto version = [&](const char* field, VersionInfo& target) {
        auto it = json.find(field);
        // A missing member keeps its default silently; only a present but unreadable one is
        // logged.
        if (it == json.end()) return;
        if (!it->is_string()) return bad(field);
        const engine::Result<VersionInfo> v = VersionInfo::Parse(it->get_ref<const std::string&>());
        if (v) target = *v;
        else bad(field);
    };
    auto textSetting = [&](const char* field, std::string& target, bool (*valid)(std::string_view)) {
        auto it = json.find(field);
        if (it == json.end()) return;
        if (it->is_string() && (!valid || valid(it->get_ref<const std::string&>()))) target = it->get<std::string>();
        else bad(field);
    };
    // Generic over the target and the parser, so one helper serves enumerations of different
    // types; the target's type selects the cast in EnumFromJson.
    auto enumeration = [&](const char* field, auto& target, auto byName) {
        using E = std::decay_t<decltype(target)>;
        auto it = json.find(field);
        if (it == json.end()) return;
        std::optional<E> v = EnumFromJson<E>(*it, byName);
        if (v) target = *v;
        else bad(field);
    };
    version("ClientVersionInfo", env->ClientVersionInfo);
    textSetting("ClientVersionString", env->ClientVersionString, nullptr);
    version("ServerVersionInfo", env->ServerVersionInfo);
    textSetting("ServerVersionString", env->ServerVersionString, nullptr);
    enumeration("Language", env->Language, &ParseLanguage);
    enumeration("AssetPackage", env->AssetPackage, &ParsePackage);
    enumeration("DesireScreenType", env->DesireScreenType, &ParseScreen);
    enumeration("TargetAppStore", env->TargetAppStore, &ParseAppStore);
    // back() is reached only after IsHttpUrl has shown the text is not empty. The final '/' is
    // required because Init appends "CDN/" directly.
    textSetting("CDNServerURL", env->_cdnServerURL, [](std::string_view u) { return IsHttpUrl(u) && u.back() == '/'; });
    textSetting("DebugReportServerURL", env->_debugReportServerURL, &IsHttpUrl);
    textSetting("CommunityPageURL", env->_communityPageURL, &IsHttpUrl);
    while (!env->_debugReportServerURL.empty() && env->_debugReportServerURL.back() == '/') {
        env->_debugReportServerURL.pop_back();
    }
    return env;
}

void SystemEnvironment::Init() {
    const std::string platformFolder =
        AssetBundleUtile::GetPlatformFolderForAssetBundles(AssetBundleUtile::CurrentPlatform()).value_or("");
    // A platform without a bundle folder reads the CDN folder itself, not an empty-named one ("CDN//").
    _assetBundleURL = platformFolder.empty() ? _cdnServerURL + "CDN/"
                                             : engine::Format("{0}CDN/{1}/", _cdnServerURL, platformFolder);
}

// ---- versions and language ----

std::optional<bool> SystemEnvironment::CheckClientMinVersion(std::string_view minVersion) const {
    const engine::Result<VersionInfo> minimum = VersionInfo::Parse(minVersion);
    if (!minimum) {
        engine::Log::Error("CheckClientMinVersion: " + minimum.Error());
        return std::nullopt;
    }
    const VersionInfo& c = ClientVersionInfo;
    // The first part that differs decides. For client 1.2.0 and minimum 1.1.9 the majors are equal
    // and 2 < 1 is false, so the client is not too old and the last part is not compared.
    if (c.MajorVersion != minimum->MajorVersion) return c.MajorVersion < minimum->MajorVersion;
    if (c.MinorVersion != minimum->MinorVersion) return c.MinorVersion < minimum->MinorVersion;
    // Equal versions give false, so the minimum version itself is accepted.
    return c.LittleVersion < minimum->LittleVersion;
}

std::string SystemEnvironment::GetEnvironmentText() const {
    return engine::Format("Version : {0}({1})", ClientVersionInfo.FullVersion(), LanguageName(Language));
}

std::string SystemEnvironment::GetVersion() const {
    std::string version(1, 'v');
    version += ClientVersionInfo.FullVersion();
    return version;
}

std::string SystemEnvironment::GetServerVersion() const { return ServerVersionInfo.ServerVersion(); }

// Changes only the object in memory, not the asset. Within a run that object is shared, so other
// holders of the same settings see the new language too.
LANGUAGE_TYPE SystemEnvironment::SetLanguage(LANGUAGE_TYPE language) {
    Language = language;
    return Language;
}

LANGUAGE_TYPE SystemEnvironment::ChangeLanguage() {
    int next = static_cast<int>(Language) + 1;
    // MAX is the end marker and not a language to step to: JP is 4, the next value 5 reaches MAX
    // and wraps to KR. A stored number beyond the range, such as 9, also returns to KR.
    if (next >= static_cast<int>(LANGUAGE_TYPE::MAX) || next < 0) next = static_cast<int>(LANGUAGE_TYPE::KR);
    Language = static_cast<LANGUAGE_TYPE>(next);
    return Language;
}

// ---- device ----

std::string SystemEnvironment::PlatformOS() {
    utsname u{};
    // uname reports failure with a nonzero result; the fixed text then stands in for the fields,
    // which would still be zeroed.
    if (uname(&u) != 0) return "Unknown";
    return std::string(u.sysname) + ' ' + u.release;
}

std::string SystemEnvironment::GraphicsDeviceVersion() { return engine::DeviceInfo::GraphicsDeviceVersion(); }

std::string SystemEnvironment::DeviceModel() {
    utsname u{};
    if (uname(&u) != 0) return "Unknown";
    // The model is built from the machine's architecture, for example "x86_64 desktop".
    return std::string(u.machine) + " desktop";
}

int SystemEnvironment::LOGIN_PLATFORM() { return engine::Preferences::GetInt("login", 0); }

void SystemEnvironment::SetLOGIN_PLATFORM(int value) {
    // The key must stay the same as in LOGIN_PLATFORM, or the stored value would no longer be
    // found and 0 would be read.
    engine::Preferences::SetInt("login", value);
    engine::Preferences::Save();
}
