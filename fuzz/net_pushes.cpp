// Fuzz target: the push dispatcher over arbitrary JSON pushes; no push may crash its handler or the stores it
// writes, whatever its name, keys or payload.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/testing/TestDriver.h"
#include "net/NetManager.h"
#include "net/NetPacket.h"
#include "online/OnlineManager.h"
#include "online/PushPacketProcessor.h"
#include "player/UserManager.h"
#include "records/json/NetReply.h"
#include "core/log/LogManager.h"
#include "core/resources/ResourceManager.h"
#include "net/requests/NetRequestWatch.h"
#include "player/chat/ChattingManager.h"
#include "tests/support/Managers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetConsoleEnabled(false);
    const engine::Result<NetReply> parsed = NetReply::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    // Each input gets a run of its own, so no store carries one push's effects into the next input.
    engine::testing::TestDriver driver;
    // The managers a push reaches, made as the game's wiring makes them.
    test_support::MakeManagers<ResourceManager, LogManager, NetManager, NetRequestWatch, OnlineManager, UserManager,
                               ChattingManager>();
    UserManager::Instance().PlayerData = std::make_unique<NetPlayerData>();
    NET_PACKET packet;
    packet.Received = *parsed;
    engine::Result<std::string> name = NetManager::GetStringValue(packet.Received.Root(), "PKT");
    if (!name) return 0;  // the server client queues no push whose name cannot be read
    packet.Name = std::move(*name);
    PushPacketProcessor(OnlineManager::Instance()).Dispatch(packet);
    return 0;
}
