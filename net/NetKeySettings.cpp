// Key file reading: strict about types and sizes, silent about values.
#include "net/NetKeySettings.h"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "net/client/Crypt.h"
#include "net/client/NetJson.h"

std::filesystem::path NetKeySettings::DefaultPath() {
    if (const char* env = std::getenv("CLIENT_KEY_FILE"); env && *env) return env;
    return std::filesystem::path("content") / "keys" / "development.json";
}

NetKeySettings NetKeySettings::Load(const std::filesystem::path& path) {
    const std::string where = "key file " + path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(where + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    const NetJson doc = NetJson::parse(text.str(), nullptr, false);
    if (!doc.is_object()) throw std::runtime_error(where + ": not a JSON object");

    auto section = [&](const char* name) -> const NetJson& {
        auto it = doc.find(name);
        if (it == doc.end() || !it->is_object()) throw std::runtime_error(where + ": missing \"" + std::string(name) + "\"");
        return *it;
    };
    auto int32 = [&](const NetJson& s, const char* name) {
        auto it = s.find(name);
        if (it == s.end() || !it->is_number_integer()) throw std::runtime_error(where + ": \"" + name + "\" must be an integer");
        const int64_t v = it->get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            throw std::runtime_error(where + ": \"" + name + "\" must fit 32 bits");
        return static_cast<int32_t>(v);
    };
    auto text16 = [&](const NetJson& s, const char* name, size_t size) {
        auto it = s.find(name);
        if (it == s.end() || !it->is_string() || it->get<std::string>().size() != size)
            throw std::runtime_error(where + ": \"" + name + "\" must be a text of " + std::to_string(size) + " bytes");
        return it->get<std::string>();
    };

    NetKeySettings k;
    const NetJson& stream = section("streamCipher");
    k.multiplier = int32(stream, "multiplier");
    k.addend = int32(stream, "addend");
    k.initialKey = int32(stream, "initialKey");
    const NetJson& token = section("loginToken");
    k.aesKey = text16(token, "aesKey", 32);
    k.aesIv = text16(token, "aesIv", 16);
    return k;
}

void NetKeySettings::Apply() const {
    Crypt::setKeys(multiplier, addend, initialKey);
    Crypt::setAESKeys(aesKey, aesIv);
}
