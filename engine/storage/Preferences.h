// Preferences: the stored preferences, a flat JSON file of int, float and text values by key.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Process-wide; loaded from its file on first use. Setters change memory only until Save().
/// Each key holds one type: a getter of another type answers its default. Main thread (guarded anyway).
class Preferences {
public:
    static constexpr std::string_view FileName = "preferences.json";

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes the file (temporary file, then rename); false with an error log when it cannot.
    static bool Save();

    /// Points the preferences at another file and loads it (unsaved changes are dropped).
    /// A file that is not a JSON object is set aside as "<file>.corrupt" and the preferences start empty.
    static void SetFile(const std::filesystem::path& file);
    static std::filesystem::path File();
};

} // namespace engine
