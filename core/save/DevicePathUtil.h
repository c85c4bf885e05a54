// DevicePathUtil: the documents folder where the game server client looks for its server override file.
#pragma once

#include <string>
#include <string_view>

/// Static.
class DevicePathUtil {
public:
    DevicePathUtil() = delete;
    enum class Platform : int { IPhone = 0, Android = 1, Other = 2 };

    /// iPhone/iPad: the persistent data folder; Android: its parent; others: the parent of the application's data
    /// folder (the parent is the text before the last '/').
    static std::string PathForDocuments();
    static std::string PathForDocuments(Platform platform, std::string_view persistentFolder, std::string_view dataFolder);
    /// PathForDocuments() joined with `fileName`.
    static std::string PathForDocumentsFile(std::string_view fileName);
    static std::string PathForDocumentsFile(Platform platform, std::string_view persistentFolder,
                                            std::string_view dataFolder, std::string_view fileName);
};
