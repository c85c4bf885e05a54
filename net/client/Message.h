// Message: a decoded incoming message (response or push) and the message types of the wire.
#pragma once

#include <cstdint>
#include <string>

#include "net/client/NetRoute.h"
#include "records/json/NetReply.h"

enum class MessageType : uint8_t {
    MSG_REQUEST = 0,
    MSG_NOTIFY = 1,
    MSG_RESPONSE = 2,
    MSG_PUSH = 3,
};

struct Message {
    MessageType type = MessageType::MSG_PUSH;
    /// A view of the codec's copy while the codec lives (copies own theirs).
    NetRoute route;
    /// The request id of a response; 0 for a push.
    uint32_t id = 0;
    /// The body as received. A response whose body is no JSON text has no document, so its caller is still
    /// answered.
    NetReply data;
};
