// Fuzz target: arbitrary bytes cut into arbitrary chunks through the receive state machine and a protocol
// that has completed its handshake, so every package kind is handled.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/client/PackageProtocol.h"
#include "net/client/PomeloClient.h"
#include "net/client/Protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto client = PomeloClient::Create();
    Protocol& protocol = client->attachProtocolWithoutSocket();
    client->connect([](const NetJson&) {});
    const std::string reply = R"({"code":200,"sys":{"dict":{"a.b":1},"heartbeat":0}})";
    protocol.processMessage(PackageProtocol::encode(PackageType::PKG_HANDSHAKE,
                                                    std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(reply.data()), reply.size())));
    client->on("a.b", [](const NetReply& push) { (void)push.Root().Text(); });
    client->on("command", [](const std::string&, std::span<const uint8_t>) {});
    Transporter transporter(nullptr, {}, [&](std::span<uint8_t> p) { protocol.processMessage(p, true); },
                            [&] { client->disconnect(); }, 1 << 16);
    // The first byte chooses the chunk size, so splits at every offset get explored.
    const size_t chunk = size > 0 ? (data[0] % 64) + 1 : 1;
    for (size_t offset = size > 0 ? 1 : 0; offset < size; offset += chunk) {
        const size_t n = offset + chunk <= size ? chunk : size - offset;
        transporter.processBytes(std::span<const uint8_t>(data + offset, n));
    }
    return 0;
}
