// Encode+decode of a set of typical game-server messages per second, beside the same work done by pomelo-protocol
// in Node.
//
// The set (bench/net_codec_messages.json, read by both sides) is one round of what a playing client exchanges:
// the login request, an action-record upload and a mail list, each with its reply, and the two pushes a town sees
// most, a player's move and a chat line. Per request both sides serialize the JSON body, encode the message,
// encipher it and frame it as a data package; per reply or push they cut the data package out of the byte
// stream, decipher it, decode the message, parse its JSON body and read one field ("resultCode" or "PKT").
// Each request, reply and push counts as one message. The server's replies and pushes are enciphered and
// framed once, before the timed loop, as devserver/bench/codec.js does; a request and its reply carry the same
// id, because the client only decodes the reply of a request it sent.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "net/NetKeySettings.h"
#include "net/client/Crypt.h"
#include "net/client/MessageProtocol.h"
#include "net/client/PackageProtocol.h"
#include "net/client/Transporter.h"

namespace {

const std::filesystem::path MessagesFile = std::filesystem::path(CLIENT_SOURCE_DIR) / "bench/net_codec_messages.json";

struct Request {
    std::string route;
    uint32_t id;
    NetJson body;
};

// What the server sends, done once: the message, enciphered, framed.
std::vector<uint8_t> ServerWire(std::vector<uint8_t> message, const NetJson& body) {
    const std::string text = NetJsonText(body);
    message.insert(message.end(), text.begin(), text.end());
    Crypt::encrypt(std::span<uint8_t>(message));
    return PackageProtocol::encode(PackageType::PKG_DATA, message);
}

double CppMessagesPerSecond(double seconds) {
    std::ifstream file(MessagesFile, std::ios::binary);
    const NetJson set = NetJson::parse(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    MessageProtocol codec(NetJson::object(), NetJson::object(), NetJson::object());

    std::vector<Request> requests;
    std::vector<uint8_t> received;  // every reply and push of one round, back to back as the socket reads them
    for (const NetJson& r : set["requests"]) {
        requests.push_back({r["route"].get<std::string>(), r["id"].get<uint32_t>(), r["body"]});
        std::vector<uint8_t> reply{static_cast<uint8_t>(static_cast<uint8_t>(MessageType::MSG_RESPONSE) << 1)};
        MessageProtocol::writeVarint(reply, requests.back().id);
        const auto wire = ServerWire(std::move(reply), r["reply"]);
        received.insert(received.end(), wire.begin(), wire.end());
    }
    const std::string pushRoute = "jsonPush";
    for (const NetJson& body : set["pushes"]) {
        std::vector<uint8_t> push{static_cast<uint8_t>(static_cast<uint8_t>(MessageType::MSG_PUSH) << 1),
                                  static_cast<uint8_t>(pushRoute.size())};
        push.insert(push.end(), pushRoute.begin(), pushRoute.end());
        const auto wire = ServerWire(std::move(push), body);
        received.insert(received.end(), wire.begin(), wire.end());
    }
    const long perRound = static_cast<long>(requests.size() * 2 + set["pushes"].size());

    size_t sink = 0;
    long decoded = 0;
    // The client's receive path: the transporter cuts whole packages out of the stream (copying them out of the
    // read buffer), and the data package body is deciphered and decoded in place.
    Transporter framer(nullptr, {}, [&](std::vector<uint8_t>&& package) {
        std::span<uint8_t> body(package.data() + PackageProtocol::HeadLength,
                                package.size() - PackageProtocol::HeadLength);
        const auto m = codec.decode(body);
        if (!m) {
            std::fprintf(stderr, "net_codec: a reply or push was not decoded\n");
            std::exit(1);
        }
        ++decoded;
        if (m->type == MessageType::MSG_RESPONSE) {
            const auto code = m->data.find("resultCode");
            sink += code != m->data.end() ? code->get<int>() : 0;
        } else {
            const auto name = m->data.find("PKT");
            sink += name != m->data.end() ? name->get_ref<const std::string&>().size() : 0;
        }
    }, {});

    auto round = [&] {
        // The client's send path (Protocol::send): each framed, enciphered request handed to the transporter.
        for (const Request& r : requests) sink += codec.encodePackage(r.route, r.id, r.body).size();
        framer.processBytes(received);
    };
    for (int i = 0; i < 4000; ++i) round();
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    auto now = start;
    long rounds = 0;
    while (now < end) {
        for (int i = 0; i < 200; ++i) round();
        rounds += 200;
        now = std::chrono::steady_clock::now();
    }
    const double elapsed = std::chrono::duration<double>(now - start).count();
    if (decoded != (rounds + 4000) * (perRound - static_cast<long>(requests.size()))) {
        std::fprintf(stderr, "net_codec: %ld messages decoded, expected more\n", decoded);
        std::exit(1);
    }
    if (sink == 0) std::puts("");
    return static_cast<double>(rounds * perRound) / elapsed;
}

double NodeMessagesPerSecond(double seconds) {
    const auto script = std::filesystem::path(CLIENT_SOURCE_DIR) / "devserver/bench/codec.js";
    const std::string command =
        "node '" + script.string() + "' " + std::to_string(seconds) + " '" + MessagesFile.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return 0;
    char line[256];
    double value = 0;
    while (fgets(line, sizeof line, pipe))
        if (std::string(line).rfind("messages_per_second=", 0) == 0) value = std::atof(line + 20);
    pclose(pipe);
    return value;
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    NetKeySettings::Load(std::filesystem::path(CLIENT_SOURCE_DIR) / "content/keys/development.json").Apply();
    const double cpp = CppMessagesPerSecond(seconds);
    const double node = NodeMessagesPerSecond(seconds);
    std::printf("net_codec: a round of typical requests, replies and pushes, enciphered, framed, JSON bodies\n");
    std::printf("  C++ client codec:        %12.0f messages/s\n", cpp);
    if (node > 0) {
        std::printf("  pomelo-protocol (Node):  %12.0f messages/s\n", node);
        std::printf("  ratio C++ / Node:        %12.2f\n", cpp / node);
    } else {
        std::printf("  pomelo-protocol (Node):  not run (node or devserver/node_modules missing; run ./run test)\n");
    }
    return 0;
}
