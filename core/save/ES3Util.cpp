// ES3Util: typed JSON save files, written whole through a temporary file and a rename.
#include "core/save/ES3Util.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/storage/DataFolders.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr std::string_view kTypeKey = "__type";
constexpr std::string_view kValueKey = "value";

enum class FileState { Missing, Ok, Corrupt };

FileState ReadDocument(const fs::path& file, json& out) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return FileState::Missing;
    std::ifstream in(file, std::ios::binary);
    if (!in) return FileState::Corrupt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    out = json::parse(buffer.str(), nullptr, false);
    if (out.is_discarded() || !out.is_object()) return FileState::Corrupt;
    return FileState::Ok;
}

void WriteDocument(const fs::path& file, const json& doc) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump();
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            throw SaveFileError("cannot write save file " + file.string());
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw SaveFileError("cannot replace save file " + file.string());
    }
}

template <class T>
std::string EncodeJson(const T& value) {
    return json(value).dump();
}

template <class T>
bool DecodeJson(std::string_view text, T& out) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return false;
    try {
        out = j.get<T>();
    } catch (const json::exception&) {
        return false;
    }
    return true;
}

} // namespace

std::string SaveFileCodec<int32_t>::Encode(const int32_t& value) { return std::to_string(value); }
bool SaveFileCodec<int32_t>::Decode(std::string_view text, int32_t& out) {
    json j = json::parse(text, nullptr, false);
    if (!j.is_number_integer()) return false;
    const int64_t v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}
std::string SaveFileCodec<int64_t>::Encode(const int64_t& value) { return std::to_string(value); }
bool SaveFileCodec<int64_t>::Decode(std::string_view text, int64_t& out) {
    json j = json::parse(text, nullptr, false);
    if (!j.is_number_integer()) return false;
    out = j.get<int64_t>();
    return true;
}
std::string SaveFileCodec<std::string>::Encode(const std::string& value) { return EncodeJson(value); }
bool SaveFileCodec<std::string>::Decode(std::string_view text, std::string& out) {
    json j = json::parse(text, nullptr, false);
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}
std::string SaveFileCodec<std::vector<int32_t>>::Encode(const std::vector<int32_t>& value) { return EncodeJson(value); }
bool SaveFileCodec<std::vector<int32_t>>::Decode(std::string_view text, std::vector<int32_t>& out) {
    return DecodeJson(text, out);
}
std::string SaveFileCodec<std::vector<uint8_t>>::Encode(const std::vector<uint8_t>& value) { return EncodeJson(value); }
bool SaveFileCodec<std::vector<uint8_t>>::Decode(std::string_view text, std::vector<uint8_t>& out) {
    return DecodeJson(text, out);
}

fs::path ES3Util::ConfigFile() { return engine::DataFolders::Persistent() / std::string(USER_INFO_PATH); }
fs::path ES3Util::PlayerFile(int64_t pid) {
    // A decimal id can hold no separator, so the name always stays inside the folder.
    return engine::DataFolders::Persistent() / (std::to_string(pid) + std::string(USER_RECORD_PATH));
}
fs::path ES3Util::LocalEditorFile() { return engine::DataFolders::Persistent() / std::string(LOCAL_EDITOR_INFO_PATH); }
fs::path ES3Util::ShareEditorFile() { return engine::DataFolders::Base() / std::string(SHARE_EDITOR_INFO_PATH); }

bool ES3Util::IsExistConfigFile() {
    std::error_code ec;
    return fs::is_regular_file(ConfigFile(), ec);
}
bool ES3Util::IsContainsConfigKey(std::string_view key) { return HasKey(ConfigFile(), key); }
void ES3Util::DeleteConfigKey(std::string_view key) { RemoveKey(ConfigFile(), key); }
bool ES3Util::IsContainKey(int64_t pid, std::string_view key) { return HasKey(PlayerFile(pid), key); }
bool ES3Util::KeyExistsLocalEditor(std::string_view key) { return HasKey(LocalEditorFile(), key); }
bool ES3Util::KeyExistsShareEditor(std::string_view key) { return HasKey(ShareEditorFile(), key); }

void ES3Util::SaveRecord(int64_t pid, std::string_view key, std::span<const uint8_t> bytes) {
    SavePlayerInfo(pid, key, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}
std::vector<uint8_t> ES3Util::LoadRecord(int64_t pid, std::string_view key) {
    return LoadPlayerInfo<std::vector<uint8_t>>(pid, key);
}

bool ES3Util::HasKey(const fs::path& file, std::string_view key) {
    json doc;
    if (ReadDocument(file, doc) != FileState::Ok) return false;
    return doc.contains(std::string(key));
}

std::string ES3Util::ReadValue(const fs::path& file, std::string_view key, std::string_view typeName) {
    json doc;
    switch (ReadDocument(file, doc)) {
    case FileState::Missing: throw SaveFileError("save file " + file.filename().string() + " does not exist");
    case FileState::Corrupt: throw SaveFileError("save file " + file.filename().string() + " is not readable");
    case FileState::Ok: break;
    }
    auto it = doc.find(std::string(key));
    if (it == doc.end())
        throw SaveFileError("key \"" + std::string(key) + "\" was not found in " + file.filename().string());
    const json& entry = *it;
    if (!entry.is_object() || !entry.contains(kTypeKey) || !entry.contains(kValueKey) ||
        !entry[std::string(kTypeKey)].is_string())
        throw SaveFileError(MalformedMessage(file, key));
    const std::string stored = entry[std::string(kTypeKey)].get<std::string>();
    if (stored != typeName)
        throw SaveFileError("key \"" + std::string(key) + "\" of " + file.filename().string() + " holds " + stored +
                            ", not " + std::string(typeName));
    return entry[std::string(kValueKey)].dump();
}

void ES3Util::WriteValue(const fs::path& file, std::string_view key, std::string_view typeName, const std::string& text) {
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded()) throw SaveFileError("value of key \"" + std::string(key) + "\" is not storable");
    json doc = json::object();
    if (ReadDocument(file, doc) == FileState::Corrupt) {
        std::error_code ec;
        fs::rename(file, file.string() + ".corrupt", ec);
        engine::Log::Error("save file " + file.filename().string() + " was unreadable and has been set aside");
        doc = json::object();
    }
    json entry = json::object();
    entry[std::string(kTypeKey)] = std::string(typeName);
    entry[std::string(kValueKey)] = std::move(value);
    doc[std::string(key)] = std::move(entry);
    WriteDocument(file, doc);
}

void ES3Util::RemoveKey(const fs::path& file, std::string_view key) {
    json doc;
    if (ReadDocument(file, doc) != FileState::Ok) return;
    if (doc.erase(std::string(key)) == 0) return;
    WriteDocument(file, doc);
}

std::string ES3Util::MalformedMessage(const fs::path& file, std::string_view key) {
    return "key \"" + std::string(key) + "\" of " + file.filename().string() + " holds a malformed value";
}
