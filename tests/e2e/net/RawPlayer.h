// RawPlayer: a second player on a raw game-server connection that logs in, sends requests and notifies, and
// collects its pushes; the end-to-end tests' other side of a social or town scene.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net/client/Crypt.h"
#include "net/client/PomeloClient.h"
#include "records/json/NetJson.h"
#include "records/json/NetReply.h"

namespace e2e {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// A push as the test saw it arrive.
struct Arrived {
    std::string name;
    // The whole push, including its PKT field.
    NetJson body;
    // Taken in the push handler, not when the test fetches the push, so time spent waiting in the
    // inbox does not distort it.
    Clock::time_point at;
};

/// The second player: a raw connection that logs in, sends requests and notifies, and collects its pushes.
class RawPlayer {
public:
    // Connects, shakes hands, then enters, creates a player and loads it, each step waiting for
    // its reply. Failures are recorded with EXPECT, as ASSERT cannot be used in a constructor. The
    // cipher keys must already be applied, since nothing here loads them.
    RawPlayer(int port, const std::string& name) {
        _client = PomeloClient::Create();
        std::weak_ptr<PomeloClient> weak = _client;
        // The handlers capture this copy rather than `this`, so a late callback still finds a live
        // inbox.
        auto in = _in;
        _client->initClient("127.0.0.1", port, [weak, in] {
            if (auto c = weak.lock()) c->connect([in](const NetJson&) { in->Add([](Inbox& i) { i.handshaken = true; }); });
        });
        EXPECT_TRUE(_in->Wait([](Inbox& i) { return i.handshaken; })) << "no handshake";
        _client->on("jsonPush", [in](const NetReply& d) {
            // A push without a text PKT gets an empty name. Parsing happens before the lock is
            // taken.
            Arrived a{std::string(d["PKT"].GetString().value_or("")), NetJson::parse(d.Root().Text()), Clock::now()};
            in->Add([&](Inbox& i) { i.pushes.push_back(std::move(a)); });
        });
        Expect(Request("connector.entryHandler.enter", {{"version", 100}, {"token", Crypt::EncryptAES("5||0|0")},
                                                       {"os_type", 2}, {"store", 12}, {"push_alarm", 1}}));
        const NetJson created = Request("data.playerHandler.createPlayer", {{"name", name}, {"job", 2}, {"gender", 1},
                                                                           {"hairIdx", 0}, {"faceIdx", 0}, {"colorIdx", 0}});
        Expect(created);
        // The server assigns the id, so loadPlayer can only be sent after this reply.
        pid = created["player"]["pid"].get<int64_t>();
        Expect(Request("data.playerHandler.loadPlayer", {{"pid", pid}, {"udid", 2}}));
    }
    ~RawPlayer() {
        if (_client) _client->disconnect();
    }

    NetJson Request(const std::string& route, const NetJson& body) {
        // A box for each request keeps replies from mixing. The callback shares ownership, so a
        // reply after the time-out still has somewhere to go.
        auto box = std::make_shared<Inbox>();
        _client->request(route, body, [box](NetReply&& d, uint32_t) {
            NetJson reply = NetJson::parse(d.Root().Text());
            box->Add([&](Inbox& i) { i.replies.push_back(std::move(reply)); });
        });
        EXPECT_TRUE(box->Wait([](Inbox& i) { return !i.replies.empty(); })) << "no reply to " << route;
        // On a time-out the caller gets an empty object, which Expect then reports as a failure
        // because the missing resultCode reads as -1.
        return box->replies.empty() ? NetJson::object() : box->replies.front();
    }
    void Notify(const std::string& route, const NetJson& body) { _client->notify(route, body); }
    static void Expect(const NetJson& reply) { EXPECT_EQ(reply.value("resultCode", -1), 1) << reply.dump(); }

    /// The first push named `name` arriving from now on (earlier ones are forgotten), waiting up to `limit`.
    std::optional<Arrived> Next(const std::string& name, std::chrono::milliseconds limit = 3000ms) {
        std::optional<Arrived> found;
        // Pushes already stored are searched first, then each new arrival. If the limit passes,
        // nothing is removed.
        _in->Wait(
            [&](Inbox& i) {
                for (size_t n = 0; n < i.pushes.size(); ++n)
                    if (i.pushes[n].name == name) {
                        found = i.pushes[n];
                        // Drops the match and everything before it: with a, b, c stored, Next("b")
                        // leaves only c, and a later Next("a") has to wait for a new one.
                        i.pushes.erase(i.pushes.begin(), i.pushes.begin() + static_cast<long>(n) + 1);
                        return true;
                    }
                return false;
            },
            limit);
        return found;
    }

    int64_t pid = 0;

private:
    // Serves two purposes: `_in` gathers the handshake and pushes for the whole connection, while
    // Request makes one for a single reply.
    struct Inbox {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<NetJson> replies;
        std::vector<Arrived> pushes;
        bool handshaken = false;
        template <class Pred>
        bool Wait(Pred pred, std::chrono::milliseconds limit = 5000ms) {
            // The predicate runs under the lock, so it may change the lists, as Next does.
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, limit, [&] { return pred(*this); });
        }
        template <class F>
        void Add(F f) {
            std::lock_guard lock(mutex);
            f(*this);
            changed.notify_all();
        }
    };
    std::shared_ptr<PomeloClient> _client;
    std::shared_ptr<Inbox> _in = std::make_shared<Inbox>();
};

} // namespace e2e
