// Preferences: one JSON object in memory, written atomically.
#include "engine/storage/Preferences.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/storage/DataFolders.h"

namespace engine {
namespace {

using Json = nlohmann::json;

/// The preferences of one run, kept by the Application.
struct Store {
    // Recursive, so a thread that already holds it can enter another locked section without
    // deadlocking itself.
    std::recursive_mutex mutex;
    // Empty until the first access fills in the default path or SetFile() names one.
    std::filesystem::path file;
    Json values = Json::object();
    // Set once a load was attempted, whether or not the file could be read.
    bool loaded = false;
};

Store& State() { return ApplicationStore<Store>(); }

// Replaces the whole in-memory state from s.file; the caller must hold the mutex. Every early
// return leaves an empty object marked as loaded, so a missing or bad file is not read again on
// each access.
void LoadFrom(Store& s) {
    s.values = Json::object();
    s.loaded = true;
    std::ifstream in(s.file, std::ios::binary);
    if (!in) return; // no file yet: empty preferences
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Closed before the rename below, because Windows refuses to rename a file that is still open.
    in.close();
    // The false turns exceptions off: malformed text comes back as a discarded value, tested on
    // the next line.
    Json parsed = Json::parse(buffer.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        std::error_code error;
        std::filesystem::path aside = s.file;
        aside += ".corrupt";
        std::filesystem::rename(s.file, aside, error);
        Log::Error("Preferences: " + s.file.string() + " is not a preferences file; set aside as " + aside.string());
        return;
    }
    s.values = std::move(parsed);
}

/// The loaded store, locked.
struct Access {
    // Declared before s, so the mutex is taken before the constructor body looks at loaded, and
    // held until the Access goes out of scope.
    std::lock_guard<std::recursive_mutex> lock;
    Store& s;
    Access() : lock(State().mutex), s(State()) {
        if (!s.loaded) {
            if (s.file.empty()) s.file = DataFolders::Persistent() / Preferences::FileName;
            LoadFrom(s);
        }
    }
};

// The pointer leads into s.values, so use it only while the lock is held and before the key is
// changed or erased.
const Json* Find(Store& s, std::string_view key) {
    auto it = s.values.find(std::string(key));
    return it == s.values.end() ? nullptr : &*it;
}

} // namespace

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) {
    Access a;
    const Json* v = Find(a.s, key);
    return v && v->is_number_integer() ? v->get<int32_t>() : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    Access a;
    const Json* v = Find(a.s, key);
    // Whole numbers do not convert: after SetInt(key, 3), GetFloat(key, 1.5f) gives 1.5.
    return v && v->is_number_float() ? v->get<float>() : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    Access a;
    const Json* v = Find(a.s, key);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int32_t value) {
    Access a;
    a.s.values[std::string(key)] = value;
}

void Preferences::SetFloat(std::string_view key, float value) {
    Access a;
    // Widening to double is exact, so the same float comes back on reading.
    a.s.values[std::string(key)] = static_cast<double>(value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Access a;
    a.s.values[std::string(key)] = std::string(value);
}

bool Preferences::HasKey(std::string_view key) {
    Access a;
    return Find(a.s, key) != nullptr;
}

void Preferences::DeleteKey(std::string_view key) {
    Access a;
    a.s.values.erase(std::string(key));
}

void Preferences::DeleteAll() {
    Access a;
    a.s.values = Json::object();
}

bool Preferences::Save() {
    Access a;
    std::error_code error;
    if (a.s.file.has_parent_path()) std::filesystem::create_directories(a.s.file.parent_path(), error);
    std::filesystem::path temp = a.s.file;
    temp += ".tmp";
    {
        // The inner scope closes the stream before the rename. A failed write returns with the
        // previous preferences file untouched.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // Texts stored by the game may hold any bytes; never let one abort the save.
        out << a.s.values.dump(2, ' ', false, Json::error_handler_t::replace);
        out.flush();
        if (!out) {
            Log::Error("Preferences: cannot write " + temp.string());
            return false;
        }
    }
    std::filesystem::rename(temp, a.s.file, error);
    if (error) {
        Log::Error("Preferences: cannot replace " + a.s.file.string() + ": " + error.message());
        return false;
    }
    return true;
}

void Preferences::SetFile(const std::filesystem::path& file) {
    // Locks directly instead of through Access, which would first load the old file only to
    // discard it.
    std::lock_guard lock(State().mutex);
    State().file = file;
    LoadFrom(State());
}

std::filesystem::path Preferences::File() {
    Access a;
    return a.s.file;
}

} // namespace engine
