// ES3Util: typed JSON save files with a check sum, written whole through a temporary file and a rename.
#include "core/save/ES3Util.h"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>

#include "core/save/FileFactory.h"
#include "engine/base/Log.h"
#include "engine/storage/DataFolders.h"
#include "engine/web/Md5.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr std::string_view kTypeKey = "__type";
constexpr std::string_view kValueKey = "value";
/// The check sum of the other entries, written with every file: damage that still parses (a changed digit, a
/// key dropped) shows as a mismatch. Files of an earlier version have none.
constexpr std::string_view kDigestKey = "__digest";

enum class FileState { Missing, Ok, Corrupt };

/// One file as read from disk: its entries (the check sum taken out) and what was wrong with it.
struct ReadResult {
    FileState state = FileState::Missing;
    bool digested = false;  ///< it carried a check sum (and the check sum matched)
    std::string why;        ///< what is wrong with a corrupt one
};

std::string DigestOf(const json& entries) { return engine::Md5::HexOf(entries.dump()); }

/// The stored integer of an entry of `typeName`, when the entry has that form.
std::optional<int64_t> StoredInteger(const json& doc, std::string_view key, std::string_view typeName) {
    const auto it = doc.find(std::string(key));
    if (it == doc.end() || !it->is_object()) return std::nullopt;
    const auto type = it->find(std::string(kTypeKey));
    const auto value = it->find(std::string(kValueKey));
    if (type == it->end() || value == it->end() || *type != std::string(typeName) || !value->is_number_integer())
        return std::nullopt;
    return value->get<int64_t>();
}

/// Why a "_GameConfig" document cannot be one this client wrote (a value out of what its key can hold), or
/// empty. Every key may be absent: the first run writes them one by one.
std::string ConfigDamage(const json& doc) {
    struct Rule {
        std::string_view key;
        std::string_view typeName;
        int64_t min;
        int64_t max;
    };
    // uid 0 means "no account issued yet"; the device id is drawn below the largest 32-bit value.
    static constexpr Rule rules[] = {{"uid", "Int64", 0, INT64_MAX},
                                     {"udid", "Int64", 1, 2147483646},
                                     {"last_pid", "Int64", 0, INT64_MAX},
                                     {"agree", "Int32", 0, 1}};
    for (const Rule& rule : rules) {
        if (!doc.contains(std::string(rule.key))) continue;
        const std::optional<int64_t> value = StoredInteger(doc, rule.key, rule.typeName);
        if (!value || *value < rule.min || *value > rule.max)
            return "its \"" + std::string(rule.key) + "\" is no " + std::string(rule.typeName) + " from " +
                   std::to_string(rule.min) + " to " + std::to_string(rule.max);
    }
    return {};
}

bool IsConfigFile(const fs::path& file) { return file.filename() == ES3Util::USER_INFO_PATH; }

/// Reads, parses and checks one file as it is on disk (`rulesOf` names the file whose rules apply, so a last
/// good copy is held to the rules of its file).
ReadResult ReadDocument(const fs::path& file, json& out, const fs::path& rulesOf) {
    ReadResult result;
    auto corrupt = [&result](std::string why) {
        result.state = FileState::Corrupt;
        result.why = std::move(why);
        return result;
    };
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return result;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > ES3Util::MAX_FILE_BYTES)
        return corrupt(ec ? "its size cannot be read" : "it is larger than " + std::to_string(ES3Util::MAX_FILE_BYTES) + " bytes");
    std::ifstream in(file, std::ios::binary);
    if (!in) return corrupt("it cannot be opened");
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<size_t>(in.gcount()));
    out = json::parse(text, nullptr, false);
    if (out.is_discarded() || !out.is_object()) return corrupt("it does not parse");
    if (const auto digest = out.find(std::string(kDigestKey)); digest != out.end()) {
        const json stored = *digest;
        out.erase(digest);
        if (!stored.is_string() || stored.get<std::string>() != DigestOf(out)) return corrupt("its check sum does not match");
        result.digested = true;
    }
    if (IsConfigFile(rulesOf))
        if (std::string why = ConfigDamage(out); !why.empty()) return corrupt(std::move(why));
    result.state = FileState::Ok;
    return result;
}

fs::path BackupOf(const fs::path& file) { return file.string() + ".bak"; }

/// Damage only the last good copy can show: a file without a check sum beside a copy with one (this version
/// wrote both, so something else wrote the file), or an account id gone back to 0 that the copy still holds
/// (no write of this client clears it; the account reset removes the copy too). Empty when there is none.
std::string DamageAgainstCopy(const fs::path& file, const ReadResult& read, const json& doc, const ReadResult& copyRead,
                              const json& copy) {
    if (copyRead.state != FileState::Ok) return {};
    if (copyRead.digested && !read.digested) return "it lost its check sum";
    if (IsConfigFile(file) && StoredInteger(doc, "uid", "Int64") == 0 && StoredInteger(copy, "uid", "Int64") > 0)
        return "its account id went back to 0";
    return {};
}

/// Writes `text` whole as `file` through a temporary file and a rename.
void WriteWhole(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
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

/// Writes the entries with their check sum as the file and then, when `backup`, as its last good copy: a file of
/// its own (not a link), so damage done to the file in place cannot reach it.
void WriteDocument(const fs::path& file, const json& entries, bool backup) {
    json doc = entries;
    doc[std::string(kDigestKey)] = DigestOf(entries);
    const std::string text = doc.dump();
    if (text.size() > ES3Util::MAX_FILE_BYTES)
        throw SaveFileError("save file " + file.filename().string() + " would be larger than allowed");
    WriteWhole(file, text);
    if (!backup) return;
    try {
        WriteWhole(BackupOf(file), text);
    } catch (const SaveFileError&) {
        engine::Log::Warning("save file " + file.filename().string() + ": its last good copy could not be written");
    }
}

/// Moves a damaged file out of the way under the first free ".corrupt" name, never over an earlier copy.
std::string SetAside(const fs::path& file) {
    for (int i = 1; i <= ES3Util::MAX_CORRUPT_COPIES; ++i) {
        // Appended piece by piece: GCC 12 misreads the one-expression form as an overlapping copy.
        std::string name = file.string();
        name.append(".corrupt");
        if (i > 1) name.append(1, '.').append(std::to_string(i));
        const fs::path aside = name;
        if (FileFactory::FileMove(file, aside)) return aside.filename().string();
    }
    FileFactory::FileDelete(file);
    return "nothing (" + std::to_string(ES3Util::MAX_CORRUPT_COPIES) + " earlier copies are kept)";
}

/// The file's document for reading or updating.
struct Loaded {
    FileState state = FileState::Missing;
    /// Whether a write of this document may replace the last good copy: it was read whole and valid (or put back
    /// from the copy), or there is no good copy to lose.
    bool backupWritable = true;
};

/// Reads the file for reading or updating. A damaged file (one that does not parse, breaks its check sum or holds
/// a value its key cannot hold, or is shown damaged by its last good copy) is set aside and the copy put back in
/// its place (both logged); without a good copy the file is then missing.
Loaded LoadDocument(const fs::path& file, json& out) {
    ReadResult read = ReadDocument(file, out, file);
    json backup;
    const ReadResult copyRead = ReadDocument(BackupOf(file), backup, file);
    if (read.state == FileState::Ok)
        if (std::string why = DamageAgainstCopy(file, read, out, copyRead, backup); !why.empty()) {
            read.state = FileState::Corrupt;
            read.why = std::move(why);
        }
    const bool goodCopy = copyRead.state == FileState::Ok;
    if (read.state != FileState::Corrupt) return {read.state, read.state == FileState::Ok || !goodCopy};
    const std::string name = file.filename().string();
    const std::string aside = SetAside(file);
    if (goodCopy) {
        try {
            WriteDocument(file, backup, false);
            engine::Log::Error("save file " + name + " was damaged (" + read.why + "); set aside as " + aside +
                               " and restored from its last good copy");
            out = std::move(backup);
            return {FileState::Ok, true};
        } catch (const SaveFileError& e) {
            engine::Log::Error(e.what());
        }
    }
    engine::Log::Error("save file " + name + " was damaged (" + read.why + "); set aside as " + aside +
                       (goodCopy ? ", and its last good copy could not be put back" : ", and no good copy was there to restore"));
    out = json::object();
    return {FileState::Missing, !goodCopy};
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
    json doc;
    return LoadDocument(ConfigFile(), doc).state == FileState::Ok;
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

SaveFileSnapshot ES3Util::OpenPlayerInfo(int64_t pid) { return Snapshot(PlayerFile(pid)); }

bool ES3Util::HasKey(const fs::path& file, std::string_view key) {
    json doc;
    if (LoadDocument(file, doc).state != FileState::Ok) return false;
    return doc.contains(std::string(key));
}

namespace {

std::string ValueOf(const json& doc, const fs::path& file, std::string_view key, std::string_view typeName) {
    auto it = doc.find(std::string(key));
    if (it == doc.end())
        throw SaveFileError("key \"" + std::string(key) + "\" was not found in " + file.filename().string());
    const json& entry = *it;
    if (!entry.is_object() || !entry.contains(kTypeKey) || !entry.contains(kValueKey) ||
        !entry[std::string(kTypeKey)].is_string())
        throw SaveFileError("key \"" + std::string(key) + "\" of " + file.filename().string() + " holds a malformed value");
    const std::string stored = entry[std::string(kTypeKey)].get<std::string>();
    if (stored != typeName)
        throw SaveFileError("key \"" + std::string(key) + "\" of " + file.filename().string() + " holds " + stored +
                            ", not " + std::string(typeName));
    return entry[std::string(kValueKey)].dump();
}

/// Updates the file with `entries` in one read and one write.
void WriteEntries(const fs::path& file, const std::vector<std::pair<std::string, json>>& entries) {
    json doc = json::object();
    const Loaded loaded = LoadDocument(file, doc);
    for (const auto& [key, entry] : entries) doc[key] = entry;
    WriteDocument(file, doc, loaded.backupWritable);
}

json Entry(std::string_view key, std::string_view typeName, const std::string& text) {
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded()) throw SaveFileError("value of key \"" + std::string(key) + "\" is not storable");
    json entry = json::object();
    entry[std::string(kTypeKey)] = std::string(typeName);
    entry[std::string(kValueKey)] = std::move(value);
    return entry;
}

} // namespace

struct SaveFileDocument {
    json doc;
};

std::string ES3Util::ReadValue(const fs::path& file, std::string_view key, std::string_view typeName) {
    json doc;
    if (LoadDocument(file, doc).state != FileState::Ok)
        throw SaveFileError("save file " + file.filename().string() + " does not exist");
    return ValueOf(doc, file, key, typeName);
}

void ES3Util::WriteValue(const fs::path& file, std::string_view key, std::string_view typeName, const std::string& text) {
    WriteEntries(file, {{std::string(key), Entry(key, typeName, text)}});
}

void ES3Util::RemoveKey(const fs::path& file, std::string_view key) {
    json doc;
    if (LoadDocument(file, doc).state != FileState::Ok) return;
    if (doc.erase(std::string(key)) == 0) return;
    WriteDocument(file, doc, true);
}

SaveFileSnapshot ES3Util::Snapshot(const fs::path& file) {
    SaveFileSnapshot snapshot;
    snapshot._file = file;
    auto document = std::make_shared<SaveFileDocument>();
    if (LoadDocument(file, document->doc).state == FileState::Ok) snapshot._document = std::move(document);
    return snapshot;
}

bool SaveFileSnapshot::Contains(std::string_view key) const {
    return _document && _document->doc.contains(std::string(key));
}

std::string SaveFileSnapshot::Value(std::string_view key, std::string_view typeName) const {
    if (!_document) throw SaveFileError("save file " + _file.filename().string() + " does not exist");
    return ValueOf(_document->doc, _file, key, typeName);
}

void SaveFileBatch::Commit() {
    if (_entries.empty()) return;
    std::vector<std::pair<std::string, json>> entries;
    entries.reserve(_entries.size());
    for (const Entry& e : _entries) entries.emplace_back(e.key, ::Entry(e.key, e.typeName, e.json));
    _entries.clear();
    WriteEntries(_file, entries);
}

std::string ES3Util::MalformedMessage(const fs::path& file, std::string_view key) {
    return "key \"" + std::string(key) + "\" of " + file.filename().string() + " holds a malformed value";
}
