// Key file reading: strict about types and sizes, silent about values.
#include "net/NetKeySettings.h"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "net/client/Crypt.h"
#include "records/json/NetJson.h"
#include "records/json/NetReply.h"

// Finds the key file, turns it into a checked NetKeySettings and installs the values in Crypt.
// Load parses the whole text, then pulls out the settings through small readers that share one
// error string: the first problem found is kept, and settings are returned only if the string is
// still empty at the end. Nothing reaches Crypt until Apply is called on a loaded value. An empty
// environment variable counts as unset.
std::filesystem::path NetKeySettings::DefaultPath(const std::filesystem::path& resources) {
    if (const char* env = std::getenv("CLIENT_KEY_FILE"); env && *env) return env;
    return resources / "keys" / "development.json";
}

engine::Result<NetKeySettings> NetKeySettings::Load(const std::filesystem::path& path) {
    const std::string where = "key file " + path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::Error{where + ": cannot be read"};
    std::stringstream text;
    text << in.rdbuf();
    // The reply reader parses in linear time whatever the shape; the object model's own parser does not.
    const engine::Result<NetReply> read = NetReply::Parse(text.str());
    // A failed parse becomes a default document, so unreadable JSON and a top level that is not an
    // object end in the same error.
    const NetJson doc = read ? ToNetJson(read->Root()) : NetJson();
    if (!doc.is_object()) return engine::Error{where + ": not a JSON object"};

    std::string error;
    auto section = [&](const char* name) -> const NetJson* {
        auto it = doc.find(name);
        if (it != doc.end() && it->is_object()) return &*it;
        if (error.empty()) error = where + ": missing \"" + std::string(name) + "\"";
        return nullptr;
    };
    auto int32 = [&](const NetJson* s, const char* name) -> int32_t {
        // A null section has already recorded its own error, so the readers return a default and
        // leave that message alone.
        if (!s) return 0;
        auto it = s->find(name);
        if (it == s->end() || !it->is_number_integer()) {
            if (error.empty()) error = where + ": \"" + name + "\" must be an integer";
            return 0;
        }
        // Read as 64 bits first so that the range check sees the real number: 2147483648 is
        // refused instead of wrapping to -2147483648.
        const int64_t v = it->get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            if (error.empty()) error = where + ": \"" + name + "\" must fit 32 bits";
            return 0;
        }
        return static_cast<int32_t>(v);
    };
    auto text16 = [&](const NetJson* s, const char* name, size_t size) -> std::string {
        if (!s) return {};
        auto it = s->find(name);
        // The length is compared in bytes, so a character that takes two bytes in UTF-8 counts
        // twice.
        if (it == s->end() || !it->is_string() || it->get<std::string>().size() != size) {
            if (error.empty()) error = where + ": \"" + name + "\" must be a text of " + std::to_string(size) + " bytes";
            return {};
        }
        return it->get<std::string>();
    };

    NetKeySettings k;
    const NetJson* stream = section("streamCipher");
    k.multiplier = int32(stream, "multiplier");
    k.addend = int32(stream, "addend");
    k.initialKey = int32(stream, "initialKey");
    if (stream) {
        auto it = stream->find("enabled");
        if (it != stream->end() && !it->is_boolean() && error.empty())
            error = where + ": \"enabled\" must be true or false";
        else if (it != stream->end()) k.streamCipherEnabled = it->get<bool>();
    }
    const NetJson* token = section("loginToken");
    k.aesKey = text16(token, "aesKey", 32);
    k.aesIv = text16(token, "aesIv", 16);
    if (!error.empty()) return engine::Error{error};
    return k;
}

void NetKeySettings::Apply() const {
    if (streamCipherEnabled) Crypt::setKeys(multiplier, addend, initialKey);
    else Crypt::SetPassThrough();
    Crypt::setAESKeys(aesKey, aesIv);
}
