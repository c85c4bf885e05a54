// SystemEnvironment: the build's fixed settings asset (versions, language, asset package, store, server addresses).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/environment/EnvironmentTypes.h"
#include "engine/assets/Asset.h"
#include "engine/base/Result.h"

/// The settings asset "SystemEnvironment" (ScriptableObject/SystemEnvironment.json among the built-in resources).
/// Its JSON form is one object whose members are the settings by name:
///   "ClientVersionInfo" / "ServerVersionInfo": "major.minor.little.type" (type a number or DEV/CBT/TEST/Release;
///   three parts mean DEV), "ClientVersionString" / "ServerVersionString": text, "Language": "KR".. or a number,
///   "AssetPackage": "DefaultPack" | "BundlesPack", "DesireScreenType": "None" | "ExtraFit" | "FixedWidth" |
///   "FixedHeight", "TargetAppStore": "GOOGLEPLAY".. or a number, "CDNServerURL": an http(s) URL ending in '/',
///   "DebugReportServerURL": "http(s)://host:port" of the debug report server, "CommunityPageURL": an http(s) URL
///   of the game's community page (the option tab's link).
/// Missing members keep their defaults; a member of the wrong form is logged and keeps its default.
class SystemEnvironment {
public:
    enum class BuildType : int { DEV = 0, CBT = 1, TEST = 2, Release = 3 };
    enum class AssetPackageType : int { DefaultPack = 0, BundlesPack = 1 };
    enum class ScreenType : int { None = 0, ExtraFit = 1, FixedWidth = 2, FixedHeight = 3 };

    /// A version "major.minor.little" with its build type.
    struct VersionInfo {
        static constexpr char _separators = '.';
        int MajorVersion = 0;
        int MinorVersion = 0;
        int LittleVersion = 0;
        BuildType Type = BuildType::DEV;

        /// "1.0.31.3" (parts after the fourth are ignored) or "1.0.31" (type DEV). An error naming the reason when
        /// a part is missing or not a decimal number.
        static engine::Result<VersionInfo> Parse(std::string_view fullVersion);
        /// "1.0.31 Release".
        std::string FullVersion() const;
        /// "1.0".
        std::string ServerVersion() const;
    };

    static constexpr std::string_view SettingsAssetName = "SystemEnvironment";
    static constexpr std::string_view DefaultCDNServerURL = "http://127.0.0.1:8080/data/release_1_0_31/";
    static constexpr std::string_view DefaultDebugReportServerURL = "http://127.0.0.1:8080";
    static constexpr std::string_view DefaultCommunityPageURL = "http://127.0.0.1:8080/community";

    /// The loaded settings asset (through the resource loader, once per run), or nullptr with the error
    /// "There is no SystemEnvironment" logged at each access while it is missing.
    static SystemEnvironment* Instance();
    /// Settings read from an asset's JSON text; nullptr (error logged) when it is not a JSON object.
    static std::shared_ptr<SystemEnvironment> FromAsset(const engine::AssetPtr& asset);
    static std::shared_ptr<SystemEnvironment> FromJson(std::string_view text, std::string_view origin = "settings");

    // Settings stored in the asset.
    VersionInfo ClientVersionInfo;
    std::string ClientVersionString;
    VersionInfo ServerVersionInfo;
    std::string ServerVersionString;
    LANGUAGE_TYPE Language = LANGUAGE_TYPE::KR;
    AssetPackageType AssetPackage = AssetPackageType::DefaultPack;
    ScreenType DesireScreenType = ScreenType::FixedHeight;
    APP_STORE_TYPE TargetAppStore = APP_STORE_TYPE::GOOGLEPLAY;

    /// Derives the asset-bundle URL "{CDN}CDN/{platform}/".
    void Init();
    /// The CDN base URL (ends in '/').
    const std::string& CDNServerURL() const { return _cdnServerURL; }
    /// Scheme, host and port of the debug report server, e.g. "http://127.0.0.1:8080".
    const std::string& DebugReportServerURL() const { return _debugReportServerURL; }
    const std::string& AssetBundleURL() const { return _assetBundleURL; }
    /// The address of the game's community page.
    const std::string& CommunityPageURL() const { return _communityPageURL; }
    void SetAssetBundleURL(std::string url) { _assetBundleURL = std::move(url); }
    /// The asset the settings were read from (null when made in code).
    const engine::AssetPtr& SourceAsset() const { return _source; }

    /// Whether the client is older than `minVersion` (major, minor, little; the build type is ignored).
    /// No value (error logged) when `minVersion` is not a version text: the caller decides what to do.
    std::optional<bool> CheckClientMinVersion(std::string_view minVersion) const;
    /// "Version : 1.0.31 Release(KR)".
    std::string GetEnvironmentText() const;
    /// "v1.0.31 Release".
    std::string GetVersion() const;
    /// "1.0" of the server version.
    std::string GetServerVersion() const;
    LANGUAGE_TYPE SetLanguage(LANGUAGE_TYPE language);
    /// The next language (after JP comes KR), stored.
    LANGUAGE_TYPE ChangeLanguage();

    /// The device's operating system and graphics API texts.
    static std::string PlatformOS();
    static std::string GraphicsDeviceVersion();
    /// The device model text.
    static std::string DeviceModel();

    /// The stored preference "login" (0 when absent); setting it saves the preferences at once.
    static int LOGIN_PLATFORM();
    static void SetLOGIN_PLATFORM(int value);

private:
    std::string _cdnServerURL{DefaultCDNServerURL};
    std::string _debugReportServerURL{DefaultDebugReportServerURL};
    std::string _communityPageURL{DefaultCommunityPageURL};
    std::string _assetBundleURL;
    engine::AssetPtr _source;
};

/// "DEV", "CBT", "TEST", "Release"; the number for other values.
std::string BuildTypeName(SystemEnvironment::BuildType type);
