// ServerState: strict reading of the document; a document the client cannot act on is an error, not a hang.
#include "online/ServerState.h"

#include <limits>

#include "core/environment/SystemEnvironment.h"
#include "records/json/NetReply.h"

// Turns the server-state text into a ServerState in two stages. Decode first pulls each key
// through a Reader, which checks only its kind and remembers the first failure. Only when State is
// 0 does it go on to check what a running service needs: versions that parse, and servers with a
// host and a usable port. Fallback builds a stopped state directly, without passing through
// Decode.
ServerState ServerState::Fallback() {
    ServerState state;
    state.State = 1;
    state.AosMessage = std::string(FetchFailedMessage);
    state.IosMessage = std::string(FetchFailedMessage);
    state.Version.assign(1, '0');
    return state;
}

namespace {

// Reads keys of one JSON object. Failures collect in `error` instead of ending the read, so a
// caller can read many keys in a row and test `error` once; while it is empty, every read so far
// was good.
struct Reader {
    NetValue object;
    std::string error;

    void Fail(std::string_view key, std::string_view what) {
        if (error.empty()) error = "server state: \"" + std::string(key) + "\" " + std::string(what);
    }
    // An absent key leaves `out` as it was, which is how the defaults of ServerState and NetInfo
    // survive. The number is read as 64 bits first, so 2147483648 is refused instead of being
    // narrowed to a negative value.
    void Int(std::string_view key, int32_t& out) {
        const NetValue v = object[key];
        if (!v.Exists()) return;
        const std::optional<int64_t> n = v.GetInt64();
        if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max())
            return Fail(key, "must be a 32-bit integer");
        out = static_cast<int32_t>(*n);
    }
    void Bool(std::string_view key, bool& out) {
        const NetValue v = object[key];
        if (!v.Exists()) return;
        if (!v.IsBool()) return Fail(key, "must be true or false");
        out = *v.GetBool();
    }
    // nullopt stands for absent, null and wrong kind alike; only the last also sets `error`.
    std::optional<std::string> Text(std::string_view key) {
        const NetValue v = object[key];
        if (!v.Exists() || v.IsNull()) return std::nullopt;
        if (!v.IsString()) {
            Fail(key, "must be a text");
            return std::nullopt;
        }
        return std::string(*v.GetString());
    }
    // An absent or null list gives nullopt, an empty one an engaged empty vector. After a bad
    // element the list returned is partial, and Decode discards it because `error` is set.
    std::optional<std::vector<NetInfo>> Servers(std::string_view key) {
        const NetValue list = object[key];
        if (!list.Exists() || list.IsNull()) return std::nullopt;
        if (!list.IsArray()) {
            Fail(key, "must be a list");
            return std::nullopt;
        }
        std::vector<NetInfo> servers;
        for (NetValue element : list.Elements()) {
            Reader entry{element, {}};
            if (!element.IsObject()) {
                Fail(key, "must hold objects");
                break;
            }
            NetInfo info;
            info.Host = entry.Text("Host").value_or("");
            entry.Int("Port", info.Port);
            info.Discription = entry.Text("Discription").value_or("");
            info.Web = entry.Text("Web").value_or("");
            if (!entry.error.empty()) {
                // The entry's message already has its prefix and inner key, such as "Port", so it
                // is copied without going through Fail.
                if (error.empty()) error = entry.error;
                break;
            }
            servers.push_back(std::move(info));
        }
        return servers;
    }
};

bool IsVersion(const std::string& text) { return SystemEnvironment::VersionInfo::Parse(text).Ok(); }

} // namespace

engine::Result<ServerState> ServerState::Decode(std::string_view text) {
    engine::Result<NetReply> parsed = NetReply::Parse(text);
    if (!parsed) return engine::Error{"server state: not JSON (" + parsed.Error() + ")"};
    const NetValue root = parsed->Root();
    if (!root.IsObject()) return engine::Error{std::string("server state: not a JSON object")};

    Reader r{root, {}};
    ServerState state;
    r.Int("State", state.State);
    r.Bool("AosIsMessage", state.AosIsMessage);
    state.AosMessage = r.Text("AosMessage").value_or("");
    r.Bool("IosIsMessage", state.IosIsMessage);
    state.IosMessage = r.Text("IosMessage").value_or("");
    state.Version = r.Text("Version").value_or("");
    state.MinVersion = r.Text("MinVersion");
    state.AosInfos = r.Servers("AosInfos");
    state.IosInfos = r.Servers("IosInfos");
    // Kind errors count for a stopped service too: State 1 with a text as "Port" is refused, while
    // State 1 alone is accepted.
    if (!r.error.empty()) return engine::Error{r.error};
    // A stopped service only shows its message: nothing else of the document is used then.
    if (state.State != 0) return state;

    if (!IsVersion(state.Version)) return engine::Error{std::string("server state: \"Version\" is not a version")};
    if (!state.MinVersion || !IsVersion(*state.MinVersion))
        return engine::Error{std::string("server state: \"MinVersion\" is missing or not a version")};
    for (const auto* list : {&state.AosInfos, &state.IosInfos}) {
        if (!*list) continue;
        for (const NetInfo& info : **list) {
            if (info.Host.empty()) return engine::Error{std::string("server state: a server has no \"Host\"")};
            // A server without "Port" still has the default 0 and is refused here.
            if (info.Port < 1 || info.Port > 65535)
                return engine::Error{std::string("server state: a server's \"Port\" is outside 1..65535")};
        }
    }
    return state;
}
