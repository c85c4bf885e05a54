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

json ReadAll() {
    std::ifstream in(CredentialStore::File(), std::ios::binary);
    if (!in) return json::object();
    std::stringstream buffer;
    buffer << in.rdbuf();
    json doc = json::parse(buffer.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return json::object();
    return doc;
}

bool WriteAll(const json& doc) {
    const fs::path file = CredentialStore::File();
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const std::string temp = file.string() + ".tmp";
    // Created owner-only from the start, so the secret is never readable by others, not even for a moment.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    const std::string text = doc.dump();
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
