// Encode+decode of typical game-server messages per second, beside the same work done by pomelo-protocol in Node.
//
// Per message, both sides do the client's work and only that: serialize a JSON request body, encode the message,
// encipher it and frame it as a data package; cut a received data package out of the byte stream, decipher it,
// decode the message, parse its JSON body and read "resultCode". The server's reply is enciphered and framed once,
// before the timed loop, exactly as devserver/bench/codec.js does; the request and its reply carry the same id,
// because the client only decodes the reply of a request it sent.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "net/NetKeySettings.h"
#include "net/client/Crypt.h"
#include "net/client/MessageProtocol.h"
#include "net/client/PackageProtocol.h"
#include "net/client/Transporter.h"

namespace {

constexpr uint32_t RequestId = 7;

double CppMessagesPerSecond(double seconds) {
    MessageProtocol codec(NetJson::object(), NetJson::object(), NetJson::object());
    const NetJson request = {{"version", 100}, {"token", "mmGXkk6/uo4ncEpToacu510unIbQcr6kXCYD8oNRfOU="}, {"os_type", 2},
                             {"store", 12}, {"push_alarm", 1}};
    const NetJson response = {{"resultCode", 1}, {"uid", 1000001}, {"serverDate", "2024-05-01T10:00:00.000Z"},
                              {"lastLoginDate", "2024-04-30T09:00:00.000Z"}, {"lastUdid", 1000001}, {"lastPid", 42},
                              {"userType", 0}, {"pw", "3f9a0c1d2e4b5a6978c0d1e2"}, {"name", "무명의용사"}};
    const std::string route = "connector.entryHandler.enter";

    // The server's side, done once: the reply message, enciphered, framed.
    std::vector<uint8_t> reply{0x04};
    MessageProtocol::writeVarint(reply, RequestId);
    const std::string text = NetJsonText(response);
    reply.insert(reply.end(), text.begin(), text.end());
    Crypt::encrypt(std::span<uint8_t>(reply));
    const std::vector<uint8_t> responseWire = PackageProtocol::encode(PackageType::PKG_DATA, reply);

    size_t sink = 0;
    // The client's receive path: the transporter cuts whole packages out of the stream (copying them out of the
    // read buffer), and the data package body is deciphered and decoded in place.
    Transporter framer(nullptr, {}, [&](std::vector<uint8_t>&& package) {
        std::span<uint8_t> body(package.data() + PackageProtocol::HeadLength,
                                package.size() - PackageProtocol::HeadLength);
        const auto m = codec.decode(body);
        if (!m) {
            std::fprintf(stderr, "net_codec: the reply was not decoded\n");
            std::exit(1);
        }
        const auto code = m->data.find("resultCode");
        sink += code != m->data.end() ? code->get<int>() : 0;
    }, {});

    long n = 0;
    auto once = [&] {
        // The client's send path (Protocol::send): the framed, enciphered request handed to the transporter.
        const auto wire = codec.encodePackage(route, RequestId, request);
        sink += wire.size();
        framer.processBytes(responseWire);
    };
    for (int i = 0; i < 20000; ++i) once();
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    auto now = start;
    while (now < end) {
        for (int i = 0; i < 1000; ++i) once();
        n += 1000;
        now = std::chrono::steady_clock::now();
    }
    const double elapsed = std::chrono::duration<double>(now - start).count();
    if (sink == 0) std::puts("");
    return static_cast<double>(n) / elapsed;
}

double NodeMessagesPerSecond(double seconds) {
    const auto script = std::filesystem::path(CLIENT_SOURCE_DIR) / "devserver/bench/codec.js";
    const std::string command = "node '" + script.string() + "' " + std::to_string(seconds);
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
    std::printf("net_codec: request encode + response decode, enciphered, framed, JSON bodies\n");
    std::printf("  C++ client codec:        %12.0f messages/s\n", cpp);
    if (node > 0) {
        std::printf("  pomelo-protocol (Node):  %12.0f messages/s\n", node);
        std::printf("  ratio C++ / Node:        %12.2f\n", cpp / node);
    } else {
        std::printf("  pomelo-protocol (Node):  not run (node or devserver/node_modules missing; run ./run test)\n");
    }
    return 0;
}
