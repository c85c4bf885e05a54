// Fuzz target: the message decoder over arbitrary (deciphered) data-message bodies.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/client/MessageProtocol.h"
#include "net/client/PackageProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MessageProtocol* codec = [] {
        auto* c = new MessageProtocol(NetJson{{"jsonPush", 1}, {"command", 2}}, NetJson::object(), NetJson::object());
        for (uint32_t id = 1; id <= 8; ++id) c->encode("r.q.x", id, NetJson::object());
        return c;
    }();
    std::vector<uint8_t> body(data, data + size);
    // Padded as the transporter hands bodies on: the JSON text is read in place.
    body.resize(size + NetReplyReader::Padding);
    const auto decoded = codec->decode(std::span<uint8_t>(body.data(), size), true);
    if (decoded && *decoded) (void)(*decoded)->data.Root().Text();
    if (codec->reqMap().empty())
        for (uint32_t id = 1; id <= 8; ++id) codec->encode("r.q.x", id, NetJson::object());
    return 0;
}
