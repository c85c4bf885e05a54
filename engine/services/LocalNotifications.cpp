// The file-backed notification schedule: JSON, written through a temporary file and a rename.
#include "engine/services/LocalNotifications.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace engine {

void FileLocalNotifications::Initialize() { Load(); }

void FileLocalNotifications::Load() {
    if (_loaded) return;
    // Set before reading, so a missing or damaged file is not tried again; from here on the list
    // in memory is the one that counts, and later calls to Load cannot add its entries twice.
    _loaded = true;
    std::error_code ec;
    // No file yet means an empty schedule, with ids starting at 1.
    if (!std::filesystem::exists(_file, ec)) return;
    std::ifstream in(_file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // object and so fails the next check.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    bool good = doc.is_object() && doc.contains("pending") && doc["pending"].is_array();
    // A member of another type than written (a hand-edited or damaged file) makes the whole file unreadable.
    if (good) {
        try {
            for (const auto& n : doc["pending"]) {
                // The id is the one member an entry must have, since Cancel finds entries by it;
                // the others fall back to defaults.
                if (!n.is_object() || !n.contains("id") || !n["id"].is_string()) {
                    good = false;
                    break;
                }
                PendingNotification p;
                p.id = n["id"].get<std::string>();
                // value() returns the default when the key is absent but throws when the type
                // differs: an entry without "title" loads with an empty one, while "title": 5 ends
                // in the catch below.
                p.content.title = n.value("title", std::string());
                p.content.subtitle = n.value("subtitle", std::string());
                p.content.body = n.value("body", std::string());
                p.content.categoryIdentifier = n.value("category", std::string());
                p.fireAtLocalSeconds = n.value("fireAtLocal", int64_t{0});
                _pending.push_back(std::move(p));
            }
            _nextId = doc.value("nextId", int64_t{1});
            // Keeps ids positive: a stored 0 or -3 becomes 1.
            if (_nextId < 1) _nextId = 1;
        } catch (const nlohmann::json::exception&) {
            good = false;
        }
    }
    if (!good) {
        // Entries read before the bad one are dropped too, so a half-read schedule is never used.
        _pending.clear();
        std::filesystem::path aside = _file;
        // Appends to the name without a separator: "a.json" becomes "a.json.corrupt". Moving the
        // file away keeps the next Write from replacing its contents.
        aside += ".corrupt";
        std::filesystem::rename(_file, aside, ec);
        Log::Warning("notifications: unreadable schedule file set aside as " + aside.string());
    }
}

bool FileLocalNotifications::Write() const {
    nlohmann::json doc;
    doc["nextId"] = _nextId;
    doc["pending"] = nlohmann::json::array();
    for (const PendingNotification& p : _pending) {
        // These keys must match the ones Load reads; a renamed key would load as its default, or
        // for "id" make the file unreadable.
        doc["pending"].push_back({{"id", p.id},
                                  {"title", p.content.title},
                                  {"subtitle", p.content.subtitle},
                                  {"body", p.content.body},
                                  {"category", p.content.categoryIdentifier},
                                  {"fireAtLocal", p.fireAtLocalSeconds}});
    }
    std::error_code ec;
    // A bare file name has no parent, and there is then no folder to create.
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    std::filesystem::path temp = _file;
    temp += ".tmp";
    {
        // The inner block closes the stream, so buffered text is handed to the file before the
        // rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2);
        if (!out) {
            Log::Error("notifications: cannot write " + temp.string());
            return false;
        }
    }
    // The temporary file sits beside the real one, so this is a rename within one folder, and the
    // old schedule stays in place until the new text has been written.
    std::filesystem::rename(temp, _file, ec);
    if (ec) {
        Log::Error("notifications: cannot replace " + _file.string() + ": " + ec.message());
        return false;
    }
    return true;
}

void FileLocalNotifications::GetPending(std::function<void(std::vector<PendingNotification>)> callback) {
    Load();
    // The callback gets its own copy and runs before this call returns, so it may cancel or
    // schedule without disturbing the list it is reading.
    if (callback) callback(_pending);
}

void FileLocalNotifications::Cancel(std::string_view id) {
    Load();
    const size_t before = _pending.size();
    std::erase_if(_pending, [&](const PendingNotification& p) { return p.id == id; });
    // An unknown id leaves the size unchanged, and then nothing is logged or written.
    if (_pending.size() != before) {
        Log::Info("notifications: cancelled " + std::string(id));
        Write();
    }
}

std::string FileLocalNotifications::Schedule(const LocalNotificationContent& content, int64_t fireAtLocalSeconds) {
    Load();
    PendingNotification p;
    // With _nextId at 4 the id is "4" and 5 is saved, so a cancelled notification's id is not
    // given out again, even in a later run.
    p.id = std::to_string(_nextId++);
    p.content = content;
    p.fireAtLocalSeconds = fireAtLocalSeconds;
    _pending.push_back(p);
    Log::Info("notifications: scheduled " + p.id + " \"" + content.title + "\" at local " +
              std::to_string(fireAtLocalSeconds));
    Write();
    return p.id;
}

} // namespace engine
