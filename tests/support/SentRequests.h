// SentRequests: what a screen sent through the pooled request objects of one kind, read back from the object
// itself, with no server: the request fails as not connected and returns to its pool, keeping its last packet.
#pragma once

#include <string>
#include <vector>

#include "core/pool/InstancePoolManager.h"
#include "engine/testing/TestDriver.h"
#include "net/NetPacket.h"
#include "records/json/NetJson.h"

namespace ui_test {

/// Holds every free object of T while it lives, so the next object a screen takes is a new one and the only one
/// free once its send has ended.
template <class T>
class SentRequests {
public:
    SentRequests() {
        InstancePoolManager& pool = InstancePoolManager::Instance();
        while (pool.FreeCount<T>() > 0) _held.push_back(pool.AddInstance<T>());
    }
    ~SentRequests() {
        for (T* request : _held) InstancePoolManager::Instance().RemoveInstance(request);
    }
    SentRequests(const SentRequests&) = delete;
    SentRequests& operator=(const SentRequests&) = delete;

    /// Runs frames until the sends ended, then the bodies sent since the last call, as compact JSON, in the order
    /// the pool hands them back.
    std::vector<std::string> Bodies(engine::testing::TestDriver& driver) {
        InstancePoolManager& pool = InstancePoolManager::Instance();
        driver.RunUntil([&] { return pool.UsedCount<T>() == _held.size(); }, 10);
        std::vector<std::string> bodies;
        while (pool.FreeCount<T>() > 0) {
            T* request = pool.AddInstance<T>();
            _held.push_back(request);
            if (const NET_PACKET* packet = request->Packet()) bodies.push_back(packet->Name + " " + packet->Message.dump());
        }
        return bodies;
    }

private:
    std::vector<T*> _held;
};

} // namespace ui_test
