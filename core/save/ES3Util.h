// ES3Util: the one gateway to the key-value save files (device configuration and per-player cache).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/// A save-file read that cannot be answered: no such file or key, a value stored with another type, or a file
/// that does not parse. Callers test with the Is… routines first where a key may be missing.
class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// How one value type is stored: a type name written beside the value, and the value as JSON text.
/// Specialise it (in the source file that saves the type) for record types; the basic types are below.
template <class T>
struct SaveFileCodec;

#define ES3_DECLARE_CODEC(T, Name)                                  \
    template <>                                                     \
    struct SaveFileCodec<T> {                                       \
        static constexpr std::string_view TypeName = Name;          \
        static std::string Encode(const T& value);                  \
        /** False when the JSON text does not hold a value of T. */ \
        static bool Decode(std::string_view json, T& out);          \
    };
ES3_DECLARE_CODEC(int32_t, "Int32")
ES3_DECLARE_CODEC(int64_t, "Int64")
ES3_DECLARE_CODEC(std::string, "String")
ES3_DECLARE_CODEC(std::vector<int32_t>, "Int32[]")
ES3_DECLARE_CODEC(std::vector<uint8_t>, "Byte[]")

struct SaveFileDocument;

/// One save file read and parsed once, for a load of many keys (the player cache holds over twenty); a later
/// change to the file is not seen. Reads throw SaveFileError as ES3Util's do.
class SaveFileSnapshot {
public:
    bool Contains(std::string_view key) const;
    template <class T>
    T Load(std::string_view key) const {
        T out{};
        if (!SaveFileCodec<T>::Decode(Value(key, SaveFileCodec<T>::TypeName), out))
            throw SaveFileError("key \"" + std::string(key) + "\" of " + _file.filename().string() +
                                " holds a malformed value");
        return out;
    }

private:
    friend class ES3Util;
    std::string Value(std::string_view key, std::string_view typeName) const;
    std::filesystem::path _file;
    std::shared_ptr<const SaveFileDocument> _document;  ///< null when the file does not exist
};

/// Values for one file, written together by Commit: one read and one write however many keys (the player
/// cache saves over twenty).
class SaveFileBatch {
public:
    explicit SaveFileBatch(std::filesystem::path file) : _file(std::move(file)) {}
    template <class T>
    void Save(std::string_view key, const T& value) {
        _entries.push_back({std::string(key), std::string(SaveFileCodec<T>::TypeName), SaveFileCodec<T>::Encode(value)});
    }
    /// Writes every value saved since the last commit; SaveFileError when the file cannot be written.
    void Commit();

private:
    struct Entry {
        std::string key;
        std::string typeName;
        std::string json;
    };
    std::filesystem::path _file;
    std::vector<Entry> _entries;
    friend class ES3Util;
};

/// Static. Every value is stored with its type; reading it back as another type is a SaveFileError. Each write
/// rewrites the whole file through a temporary file and a rename, so a crash never leaves half a file, with a
/// check sum of its values, and then its last good copy "<file>.bak" (a separate file) the same way, but only
/// when the file was read whole and valid or no good copy exists. A damaged file (one that does not parse, is
/// larger than MAX_FILE_BYTES, fails its check sum, lacks it beside a copy that has one, or, for "_GameConfig",
/// holds a value its key cannot hold or an account id gone back to 0) is set aside under a name no earlier copy
/// holds ("<file>.corrupt", then ".corrupt.2", ...) and the last good copy is put back in its place, so the
/// account identity survives a damaged "_GameConfig". Files of an earlier version (no check sum) are read as
/// they are and get one with their next write.
class ES3Util {
public:
    ES3Util() = delete;

    /// The device's account configuration, in the persistent data folder.
    static constexpr std::string_view USER_INFO_PATH = "_GameConfig";
    /// Suffix of a player file: the player id in decimal, then this.
    static constexpr std::string_view USER_RECORD_PATH = "_Record";
    static constexpr std::string_view LOCAL_EDITOR_INFO_PATH = "LocalEditorInfo";
    static constexpr std::string_view SHARE_EDITOR_INFO_PATH = "ShareEditorInfo";
    /// A save file larger than this is not read (a real cache is far smaller) and is not written.
    static constexpr std::uintmax_t MAX_FILE_BYTES = std::uintmax_t{32} << 20;
    /// How many set-aside copies of one file are kept; later damaged versions are removed, not kept.
    static constexpr int MAX_CORRUPT_COPIES = 9;

    /// Whether "_GameConfig" exists (after a damaged one was replaced by its last good copy, when there is one).
    static bool IsExistConfigFile();
    /// Whether "_GameConfig" holds `key`.
    static bool IsContainsConfigKey(std::string_view key);
    /// One key of "_GameConfig"; SaveFileError when absent or of another type.
    template <class T>
    static T LoadConfig(std::string_view key) {
        return Decode<T>(ConfigFile(), key);
    }
    template <class T>
    static void SaveConfig(std::string_view key, const T& value) {
        WriteValue(ConfigFile(), key, SaveFileCodec<T>::TypeName, SaveFileCodec<T>::Encode(value));
    }
    /// Removes `key` from "_GameConfig" when it is there.
    static void DeleteConfigKey(std::string_view key);

    /// Whether the player file of `pid` holds `key`.
    static bool IsContainKey(int64_t pid, std::string_view key);
    template <class T>
    static T LoadPlayerInfo(int64_t pid, std::string_view key) {
        return Decode<T>(PlayerFile(pid), key);
    }
    template <class T>
    static void SavePlayerInfo(int64_t pid, std::string_view key, const T& value) {
        WriteValue(PlayerFile(pid), key, SaveFileCodec<T>::TypeName, SaveFileCodec<T>::Encode(value));
    }
    /// The player file of `pid`, read once for many keys.
    static SaveFileSnapshot OpenPlayerInfo(int64_t pid);
    /// One byte-array value of the player file.
    static void SaveRecord(int64_t pid, std::string_view key, std::span<const uint8_t> bytes);
    static std::vector<uint8_t> LoadRecord(int64_t pid, std::string_view key);

    /// The developer tools' files; nothing in the client reads or writes them.
    static bool KeyExistsLocalEditor(std::string_view key);
    template <class T>
    static T LoadLocalEditor(std::string_view key) {
        return Decode<T>(LocalEditorFile(), key);
    }
    template <class T>
    static void SaveLocalEditor(std::string_view key, const T& value) {
        WriteValue(LocalEditorFile(), key, SaveFileCodec<T>::TypeName, SaveFileCodec<T>::Encode(value));
    }
    static bool KeyExistsShareEditor(std::string_view key);
    template <class T>
    static T LoadShareEditor(std::string_view key) {
        return Decode<T>(ShareEditorFile(), key);
    }
    template <class T>
    static void SaveShareEditor(std::string_view key, const T& value) {
        WriteValue(ShareEditorFile(), key, SaveFileCodec<T>::TypeName, SaveFileCodec<T>::Encode(value));
    }

    /// The files' paths (folders are resolved on every call, so tests may move them).
    static std::filesystem::path ConfigFile();
    static std::filesystem::path PlayerFile(int64_t pid);
    static std::filesystem::path LocalEditorFile();
    static std::filesystem::path ShareEditorFile();

    // Untyped core, for the templates above.
    static bool HasKey(const std::filesystem::path& file, std::string_view key);
    /// The value's JSON text; SaveFileError when the file or key is missing or the type name differs.
    static std::string ReadValue(const std::filesystem::path& file, std::string_view key, std::string_view typeName);
    /// Stores the value (a damaged file is handled as the class says first).
    static void WriteValue(const std::filesystem::path& file, std::string_view key, std::string_view typeName,
                           const std::string& json);
    /// The file read and parsed once.
    static SaveFileSnapshot Snapshot(const std::filesystem::path& file);
    static void RemoveKey(const std::filesystem::path& file, std::string_view key);

private:
    friend class SaveFileBatch;
    template <class T>
    static T Decode(const std::filesystem::path& file, std::string_view key) {
        T out{};
        if (!SaveFileCodec<T>::Decode(ReadValue(file, key, SaveFileCodec<T>::TypeName), out))
            throw SaveFileError(MalformedMessage(file, key));
        return out;
    }
    static std::string MalformedMessage(const std::filesystem::path& file, std::string_view key);
};
