// Fuzz target: the handshake reply parser and the message codec built from whatever it accepts.
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/client/HandShakeService.h"
#include "net/client/MessageProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto reply = HandShakeService::parseReply(std::span<const uint8_t>(data, size));
    if (!reply) return 0;
    MessageProtocol codec(reply->dict, reply->serverProtos, reply->clientProtos);
    try {
        codec.encode("connector.entryHandler.enter", 1, NetJson{{"token", "t"}});
    } catch (const std::exception&) {
    }
    return 0;
}
