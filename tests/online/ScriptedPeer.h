// ScriptedPeer: a game-server stand-in for the facade's tests that answers each request by its name from a script
// and counts the names it was asked for.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "net/client/Message.h"
#include "net/client/MessageProtocol.h"
#include "net/client/PackageProtocol.h"
#include "tests/support/PackagePeer.h"

/// Answers every request by its name: the scripted answers of that name in turn, {"resultCode":1} once they ran
/// out; counts the names asked for.
class ScriptedPeer : public test_support::PackagePeer {
public:
    explicit ScriptedPeer(std::deque<std::string> snapshots)
        : ScriptedPeer(std::map<std::string, std::deque<std::string>>{{"getFullPlayerData", std::move(snapshots)}}) {}
    explicit ScriptedPeer(std::map<std::string, std::deque<std::string>> answers)
        : PackagePeer(R"({"code":200,"sys":{"heartbeat":30}})"), _answers(std::move(answers)) {
        Start();
    }
    ~ScriptedPeer() override { Stop(); }
    int Count(const std::string& route) {
        std::lock_guard lock(_mutex);
        return _counts[route];
    }

private:
    bool OnPackage(PackageType type, const std::vector<uint8_t>& body) override {
        if (type != PackageType::PKG_DATA || body.empty()) return true;
        const bool request = (body[0] >> 1) == static_cast<uint8_t>(MessageType::MSG_REQUEST);
        size_t offset = 1;
        uint32_t id = 0;
        if (request) {
            const auto read = MessageProtocol::readVarint(body, offset);
            if (!read) return false;
            id = *read;
        }
        if (offset >= body.size()) return false;
        const size_t n = body[offset++];
        const std::string route(body.begin() + offset, body.begin() + offset + n);
        const std::string name = route.substr(route.rfind('.') + 1);
        std::string answer = R"({"resultCode":1})";
        {
            std::lock_guard lock(_mutex);
            ++_counts[name];
            auto scripted = _answers.find(name);
            if (scripted != _answers.end() && !scripted->second.empty()) {
                answer = scripted->second.front();
                scripted->second.pop_front();
            }
        }
        if (!request) return true;
        std::vector<uint8_t> message{static_cast<uint8_t>(static_cast<uint8_t>(MessageType::MSG_RESPONSE) << 1)};
        MessageProtocol::writeVarint(message, id);
        message.insert(message.end(), answer.begin(), answer.end());
        Write(PackageType::PKG_DATA, message);
        return true;
    }

    std::map<std::string, std::deque<std::string>> _answers;
    std::mutex _mutex;
    std::map<std::string, int> _counts;
};
