// Interop with the framework's own protocol library: the same packages and messages, byte for byte, both ways.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "net/client/Crypt.h"
#include "net/client/MessageProtocol.h"
#include "net/client/PackageProtocol.h"

namespace {

// Exchanges messages with a Node script through files. The client's encodings go out as hex in
// cases.json together with the inputs they came from; the script reports mismatches and its own
// encodings in result.json, which the client's codec then decodes. One codec serves both halves,
// because responses find their routes among the requests it encoded earlier. The requests for ids
// 9 and 300 must therefore be encoded before the results are read.
std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::vector<uint8_t> Unhex(const std::string& hex) {
    std::vector<uint8_t> out;
    // Reads two digits at a time: "0a2A" gives 10 and 42. The condition i + 1 < size also covers
    // an empty text and leaves out an odd last digit.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST(PomeloProtocolInterop, PackagesAndMessagesMatchTheFrameworksLibrary) {
    const std::filesystem::path devserver = std::filesystem::path(CLIENT_SOURCE_DIR) / "devserver";
    ASSERT_TRUE(std::filesystem::exists(devserver / "node_modules" / "pomelo-protocol"))
        << "devserver/node_modules is missing: run ./run test (it runs npm ci in devserver/)";
    Crypt::SetPassThrough();  // the library knows no cipher: compare the clear messages
    MessageProtocol codec(NetJson{{"connector.entryHandler.enter", 0x0102}, {"jsonPush", 7}}, NetJson::object(),
                          NetJson::object());

    struct Request {
        const char* name;
        std::string route;
        uint32_t id;
        NetJson body;
    };
    // The ids cover varints of one, two and four bytes, and id 0 for notifies. The name ending in
    // enterX is not in the dictionary, so it travels as text, while its neighbour without the X
    // goes as code 0x0102.
    const std::vector<Request> requests = {
        {"enterWithText", "connector.entryHandler.enterX", 1, {{"version", 100}}},
        {"enterWithCode", "connector.entryHandler.enter", 1, {{"token", "abc"}}},
        {"id300", "data.gachaHandler.gacha", 300, {{"idx", 5}}},
        {"bigId", "a.b.c", (1u << 28) - 1, NetJson::object()},
        {"notify", "connector.connectionHandler.ping", 0, {{"value", 10000}}},
        {"hangul", "chat.chatHandler.chat", 0, {{"msg", "안녕하세요"}}},
    };
    NetJson cases = {{"requests", NetJson::array()}, {"packages", NetJson::array()}, {"incoming", NetJson::array()}};
    for (const auto& r : requests) {
        NetJson c = {{"name", r.name}, {"id", r.id}, {"body", NetJsonText(r.body)}};
        // A case names either a code or a route text, following the same dictionary lookup as the
        // codec, so the script builds the form the client sends.
        if (auto it = codec.dict().find(r.route); it != codec.dict().end()) c["code"] = it->second;
        else c["route"] = r.route;
        // The client's send path: the message framed in one buffer, as Protocol::send hands it on.
        c["cpp"] = Hex(codec.encodePackage(r.route, r.id, r.body));
        cases["requests"].push_back(c);
    }
    for (auto [type, body] : std::vector<std::pair<int, std::vector<uint8_t>>>{{1, {'{', '}'}}, {2, {}}, {3, {}}, {5, {1, 2}}})
        cases["packages"].push_back({{"type", type}, {"body", Hex(body)},
                                     {"cpp", Hex(PackageProtocol::encode(static_cast<PackageType>(type), body))}});
    // These calls are made for their effect on the request map; the returned bytes are not used.
    codec.encode("data.playerHandler.loadPlayer", 9, NetJson::object());
    codec.encode("data.gachaHandler.gacha", 300, NetJson::object());
    cases["incoming"] = NetJson::parse(R"([
        {"name":"response9","id":9,"body":"{\"resultCode\":1,\"pid\":42}"},
        {"name":"response300","id":300,"body":"{\"resultCode\":18}"},
        {"name":"pushText","route":"command","body":"{\"a\":\"가\"}"},
        {"name":"pushCode","code":7,"body":"{\"PKT\":\"chat\"}"}])");

    // The process id keeps test processes running at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("net-interop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is complete and closed before the script starts.
    std::ofstream(dir / "cases.json") << cases.dump();
    const std::string command = "node '" + (devserver / "tools/interopCompare.js").string() + "' '" +
                                (dir / "cases.json").string() + "' '" + (dir / "result.json").string() + "'";
    // Stops here on a non-zero status, since the steps below need the result file the script
    // writes.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dir / "result.json");
    std::stringstream text;
    text << in.rdbuf();
    const NetJson result = NetJson::parse(text.str());
    std::filesystem::remove_all(dir);

    EXPECT_TRUE(result["mismatches"].empty()) << result["mismatches"].dump(2);
    std::map<std::string, NetJson> decoded;
    for (const auto& e : result["encodings"]) {
        // Undoes the layers in order: hex to bytes, package to body, body to message.
        auto package = Unhex(e["hex"].get<std::string>());
        const auto p = PackageProtocol::decode(package);
        ASSERT_TRUE(p.Ok()) << p.Error();
        auto body = p->body;
        auto m = codec.decode(body);
        // Both parts matter: Ok rules out a codec error, and the inner check rules out a message
        // that was dropped.
        ASSERT_TRUE(m.Ok() && *m) << e["name"] << m.Error();
        const Message& message = **m;
        // The data is parsed again into a NetJson of its own, so it outlives the message, which
        // ends with this turn of the loop.
        decoded[e["name"].get<std::string>()] = {
            {"route", message.route}, {"id", message.id}, {"data", NetJson::parse(message.data.Root().Text())}};
    }
    // This route was not in the response; it comes from the request remembered under id 9.
    EXPECT_EQ(decoded["response9"]["route"], "data.playerHandler.loadPlayer");
    EXPECT_EQ(decoded["response9"]["data"]["pid"], 42);
    EXPECT_EQ(decoded["response300"]["id"], 300);
    EXPECT_EQ(decoded["pushText"]["data"]["a"], "가");
    EXPECT_EQ(decoded["pushText"]["route"], "command");
    // Only code 7 was given for this push, so the text shows that the dictionary was applied in
    // reverse.
    EXPECT_EQ(decoded["pushCode"]["route"], "jsonPush");
}

} // namespace
