// CredentialStore: a JSON object of secrets in an owner-only file, written through a temporary file and a rename.
#include "core/save/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/storage/DataFolders.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Far above a few passwords; a larger file is damage, not secrets.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

fs::path BackupFile() { return CredentialStore::File().string() + ".bak"; }

enum class FileState { MISSING, OK, DAMAGED };

FileState ReadDocument(const fs::path& file, json& out) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return FileState::MISSING;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxFileBytes) return FileState::DAMAGED;
    std::ifstream in(file, std::ios::binary);
    if (!in) return FileState::DAMAGED;
    std::stringstream buffer;
    buffer << in.rdbuf();
    out = json::parse(buffer.str(), nullptr, false);
    if (out.is_discarded() || !out.is_object()) return FileState::DAMAGED;
    return FileState::OK;
}

bool WriteFile(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const std::string temp = file.string() + ".tmp";
    // Created owner-only from the start, so the secret is never readable by others, not even for a moment.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

/// The stored secrets. A damaged file is replaced by its last good copy (logged, never with a value), so a
/// damaged file does not cost the player the account.
json ReadAll() {
    json doc;
    const FileState state = ReadDocument(CredentialStore::File(), doc);
    if (state == FileState::OK) return doc;
    // A missing file is no damage: nothing was stored, or the account was reset on purpose.
    if (state == FileState::MISSING) return json::object();
    json backup;
    if (ReadDocument(BackupFile(), backup) != FileState::OK) {
        engine::Log::Error("credential storage is unreadable and has no good copy; its secrets are lost");
        return json::object();
    }
    engine::Log::Error("credential storage is unreadable; restored from its last good copy");
    if (!WriteFile(CredentialStore::File(), backup.dump()))
        engine::Log::Error("credential storage could not be restored from its last good copy");
    return backup;
}

/// Writes the file and then its last good copy, a file of its own, so damage done in place cannot reach both.
bool WriteAll(const json& doc) {
    const std::string text = doc.dump();
    if (!WriteFile(CredentialStore::File(), text)) return false;
    if (!WriteFile(BackupFile(), text)) engine::Log::Warning("credential storage: its last good copy could not be written");
    return true;
}

} // namespace

fs::path CredentialStore::File() { return engine::DataFolders::Persistent() / "credentials"; }

std::string CredentialStore::Read(std::string_view key) {
    const json doc = ReadAll();
    auto it = doc.find(std::string(key));
    if (it == doc.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

bool CredentialStore::Write(std::string_view key, std::string_view value) {
    json doc = ReadAll();
    doc[std::string(key)] = std::string(value);
    if (WriteAll(doc)) return true;
    engine::Log::Error("credential storage could not be written (key \"" + std::string(key) + "\")");
    return false;
}

void CredentialStore::Delete(std::string_view key) {
    json doc = ReadAll();
    if (doc.erase(std::string(key)) == 0) return;
    if (!WriteAll(doc)) engine::Log::Error("credential storage could not be written (key \"" + std::string(key) + "\")");
}
