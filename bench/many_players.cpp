// Many players at once: players of the client's own network layer (its Pomelo client, ciphers and record bytes) in
// one process against a development server started as a cluster of connector and data servers. Each player logs
// in as a new guest, creates and loads its character, takes the full snapshot, uploads stage-clear records one
// after the other, says a line in the national chat and reads a market category. Prints the players, the records
// sent, accepted and stored (each exactly once), each step's latency, and the server's CPU.
// Usage: bench_many_players [players 100] [records each 5] [connectors 4] [data servers 4]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/ServerCpu.h"

#include "net/NetKeySettings.h"
#include "net/binary/NetPlaintextMaker.h"
#include "net/client/Crypt.h"
#include "records/json/NetJson.h"
#include "records/json/NetReply.h"
#include "net/client/PomeloClient.h"
#include "player/record/RecordEvent.h"
#include "player/record/RecordKinds.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// Root of the source tree, from which the server scripts and the development keys are taken, so
// the working directory does not matter.
const fs::path kSource = CLIENT_SOURCE_DIR;
// Upper bound for each wait on a player's box and for main's wait until the connects have ended.
constexpr auto kWait = 120s;

// Single quotes keep the shell from splitting a path at spaces or expanding characters such as `$`
// in it.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

/// Runs a command and gives its standard output, or nothing when it failed.
std::optional<std::string> Output(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // A non-zero exit status discards whatever was printed, so callers never work with the output
    // of a failed command.
    if (pclose(pipe) != 0) return std::nullopt;
    return out;
}

/// The clustered development server of this run, stopped (with its run folder) at the end.
struct Cluster {
    // An empty runDir means there is nothing to stop or remove. A non-empty `error` means the
    // start failed, and main must check it before using `connectors`, which holds the ports.
    fs::path runDir;
    std::vector<int> connectors;
    std::string error;

    Cluster(int connectorCount, int dataCount) {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/bench-many-players-XXXXXX";
        if (!mkdtemp(pattern)) {
            error = "no run folder";
            return;
        }
        // Set before the server is started, so the destructor also stops and removes what a failed
        // start left behind.
        runDir = pattern;
        const std::optional<std::string> out =
            Output("node " + Quote(kSource / "devserver/start") + " --run-dir " + Quote(runDir) + " --heartbeat 30" +
                   " --timeout 120 --connectors " + std::to_string(connectorCount) + " --data " + std::to_string(dataCount));
        if (!out) {
            error = "devserver/start failed (see " + (runDir / "server.log").string() + ")";
            return;
        }
        std::istringstream lines(*out);
        for (std::string line; std::getline(lines, line);) {
            // A single port is taken only while the list is empty, whereas a "connectors=" line
            // replaces the list. The order of the two lines therefore does not matter:
            // "connectors=4001,4002" leaves 4001 and 4002 either way.
            if (line.rfind("connector=", 0) == 0 && connectors.empty()) connectors.push_back(std::stoi(line.substr(10)));
            if (line.rfind("connectors=", 0) == 0) {
                connectors.clear();
                std::istringstream ports(line.substr(11));
                for (std::string port; std::getline(ports, port, ',');) connectors.push_back(std::stoi(port));
            }
        }
        if (connectors.empty()) error = "devserver/start named no connector";
    }
    ~Cluster() {
        if (runDir.empty()) return;
        [[maybe_unused]] int rc = std::system(("node " + Quote(kSource / "devserver/stop") + " --run-dir " + Quote(runDir)).c_str());
        // Gives the stopped processes a moment to end before their folder is removed.
        std::this_thread::sleep_for(1s);
        // The error-code overload is used so that a failed removal does not throw out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(runDir, ignored);
    }

    /// CPU seconds the instance's server processes used so far (user and system).
    double CpuSeconds() const { return bench::ProcessesCpuSeconds(runDir / "pids"); }
};

/// Latencies of one step over every player, in milliseconds.
class Latencies {
public:
    // Called from all player threads at once, hence the lock.
    void Add(const std::string& step, double ms) {
        std::lock_guard lock(_mutex);
        _byStep[step].push_back(ms);
    }
    // Takes no lock and sorts the samples in place, so it must run after the player threads have
    // been joined. Steps nobody reached are left out of the table.
    void Print(const std::vector<std::string>& order) {
        std::printf("  %-10s %8s %8s %8s %8s\n", "step", "count", "p50 ms", "p99 ms", "max ms");
        for (const std::string& step : order) {
            std::vector<double>& v = _byStep[step];
            if (v.empty()) continue;
            std::sort(v.begin(), v.end());
            // Picks the sample at q times the count, held to the last one: of 200 samples p50 is
            // element 100 and p99 element 198, while of 10 samples p99 is the slowest.
            auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))]; };
            std::printf("  %-10s %8zu %8.1f %8.1f %8.1f\n", step.c_str(), v.size(), at(0.5), at(0.99), v.back());
        }
    }

private:
    std::mutex _mutex;
    std::map<std::string, std::vector<double>> _byStep;
};

/// The encrypted bytes of one stage-clear record, as the client's recorder makes them.
std::vector<uint8_t> ClearStageBytes(int64_t pid, int64_t saveCount, uint32_t stage) {
    // Lives on the stack and is only lent to the event, so the event's pointer has to be cleared
    // before the event is destroyed.
    ClearStageRecord record;
    record.StageIdx = stage;
    record.Difficulty = 0;
    record.TimeStamp = 60 * stage;
    RecordEvent event;
    event.SetRecordEvent(RecordEvent::LOGIC_VERSION, RecordEvent::DATA_VERSION, pid, saveCount, &record);
    NetPlaintextMaker maker;
    event.WriteBytes(maker);
    event.Record = nullptr;  // the record is this function's, not the pool's
    return Crypt::encrypt(maker.ExtractData());
}

/// One player on a connection of its own; every wait is bounded.
class Player {
public:
    // Connects and blocks until the handshake is done or kWait has passed; Connected() tells
    // which. The callbacks hold the client weakly, since a shared pointer stored inside the client
    // itself would keep it alive for good. They share the box, so it stays valid for as long as a
    // callback exists.
    explicit Player(int port) : _client(PomeloClient::Create()) {
        std::weak_ptr<PomeloClient> weak = _client;
        auto box = _box;
        // Registered before the connection is opened, so that no early push goes unheard.
        _client->on("jsonPush", [box](const NetReply& push) {
            const std::string name(push["PKT"].GetString().value_or(""));
            // Chat lines are only counted: with every player in one channel they are most of the pushes.
            if (name == "chat") return box->Add([](Box& b) { ++b.chatLines; });
            // The push is parsed into a document of its own, which stays in the inbox after the
            // callback has returned.
            box->Add([&](Box& b) { b.pushes.push_back({name, NetJson::parse(push.Root().Text())}); });
        });
        _client->initClient("127.0.0.1", port, [weak, box] {
            if (auto c = weak.lock()) c->connect([box](const NetJson&) { box->Add([](Box& b) { b.handshaken = true; }); });
        });
        _connected = _box->Wait([](Box& b) { return b.handshaken; });
    }
    ~Player() { _client->disconnect(); }
    bool Connected() const { return _connected; }

    /// The reply to a JSON request, or nothing when none came in time.
    std::optional<NetJson> Request(const std::string& route, const NetJson& body) {
        // The reply may arrive before Await starts waiting. That loses nothing, because Catch
        // files it under its id and Await looks there first.
        return Await(_client->request(route, body, Catch()));
    }
    std::optional<NetJson> Request(const std::string& route, std::span<const uint8_t> bytes) {
        return Await(_client->request(route, bytes, Catch()));
    }
    void Notify(const std::string& route, const NetJson& body) { _client->notify(route, body); }
    /// The first push named `name` for which `match` holds, taken out of the inbox.
    std::optional<NetJson> Push(const std::string& name, const std::function<bool(const NetJson&)>& match) {
        std::optional<NetJson> found;
        // The search runs under the box's lock and starts again at each change. Pushes that do not
        // match stay for a later call, and a timeout leaves the result empty.
        _box->Wait([&](Box& b) {
            for (auto it = b.pushes.begin(); it != b.pushes.end(); ++it)
                if (it->first == name && match(it->second)) {
                    found = std::move(it->second);
                    // Erasing invalidates the iterator, so the search must return right after it.
                    b.pushes.erase(it);
                    return true;
                }
            return false;
        });
        return found;
    }
    int ChatLines() {
        std::lock_guard lock(_box->mutex);
        return _box->chatLines;
    }

private:
    // The meeting point between the client's callbacks, which add to it, and the player's thread,
    // which waits on it. Go through Add or hold the mutex for any access.
    struct Box {
        std::mutex mutex;
        std::condition_variable changed;
        bool handshaken = false;
        std::vector<std::pair<std::string, NetJson>> pushes;
        std::map<uint32_t, NetJson> replies;
        int chatLines = 0;
        // Tests the predicate before sleeping as well as after each notification, so something
        // that has already arrived is found at once. The predicate runs with the lock held and may
        // take things out of the box.
        template <class Pred> bool Wait(Pred pred) {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, kWait, [&] { return pred(*this); });
        }
        // `f` runs with the lock held and must not call Add or Wait on the same box, as the mutex
        // is not recursive.
        template <class F> void Add(F f) {
            std::lock_guard lock(mutex);
            f(*this);
            changed.notify_all();
        }
    };
    // Captures the box and not the player, so a reply that comes after the player is gone still
    // has somewhere valid to go.
    EventManager::ResponseCallback Catch() {
        auto box = _box;
        return [box](NetReply&& reply, uint32_t id) {
            NetJson json = NetJson::parse(reply.Root().Text());
            box->Add([&](Box& b) { b.replies[id] = std::move(json); });
        };
    }
    std::optional<NetJson> Await(uint32_t id) {
        // An id of 0 is taken as a request that was not sent, which avoids waiting the full two
        // minutes for it.
        if (id == 0) return std::nullopt;
        std::optional<NetJson> reply;
        _box->Wait([&](Box& b) {
            const auto it = b.replies.find(id);
            if (it == b.replies.end()) return false;
            reply = std::move(it->second);
            b.replies.erase(it);
            return true;
        });
        return reply;
    }

    std::shared_ptr<PomeloClient> _client;
    std::shared_ptr<Box> _box = std::make_shared<Box>();
    bool _connected = false;
};

/// Holds the players once connected until every one is, so they then play at once.
class Gate {
public:
    void Wait() {
        std::unique_lock lock(_mutex);
        _opened.wait(lock, [this] { return _open; });
    }
    void Open() {
        std::lock_guard lock(_mutex);
        _open = true;
        _opened.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _opened;
    bool _open = false;
};

// Shared by all player threads: the counters are atomic, and the failure map has its own mutex.
// Main polls `tried` while the players run and reads the rest after joining them.
struct Totals {
    std::atomic<int> tried{0};  ///< players whose connect ended, either way
    std::atomic<int> connected{0};
    std::atomic<int> finished{0};
    std::atomic<int> recordsSent{0};
    std::atomic<int> recordsAccepted{0};
    std::atomic<int> chatLinesHeard{0};
    std::mutex failureMutex;
    std::map<std::string, int> failures;
    void Fail(const std::string& step) {
        std::lock_guard lock(failureMutex);
        ++failures[step];
    }
};

// A missing reply and a reply without a result code both count as failures.
bool Ok(const std::optional<NetJson>& reply) { return reply && reply->value("resultCode", 0) == 1; }

/// One player's road; returns at its first failure (counted under its step).
void Play(int index, int port, int records, Latencies& latencies, Totals& totals, Gate& gate) {
    // Records the latency whether or not the step succeeds, so a step that timed out shows up in
    // the maximum.
    auto timed = [&](const std::string& step, auto&& body) {
        const auto start = Clock::now();
        const bool ok = body();
        latencies.Add(step, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!ok) totals.Fail(step);
        return ok;
    };
    std::unique_ptr<Player> player;
    const bool connected = timed("connect", [&] { return (player = std::make_unique<Player>(port))->Connected(); });
    // Raised before `tried`, so once main sees all the players tried, the connected count is
    // complete too.
    if (connected) ++totals.connected;
    ++totals.tried;
    if (!connected) return;
    // Must come after `tried` is raised, because main opens the gate early only when that count is
    // full.
    gate.Wait();

    NetJson account;
    int64_t pid = 0;
    // Three requests timed as one step, each needing the one before: entering gives the uid,
    // creating gives the pid, and loading sends both.
    const bool loggedIn = timed("login", [&] {
        const auto entered = player->Request("connector.entryHandler.enter",
                                             {{"version", 100}, {"token", Crypt::EncryptAES("5||0|0")}, {"os_type", 2},
                                              {"store", 12}, {"push_alarm", 1}});
        if (!Ok(entered)) return false;
        account = *entered;
        const auto made = player->Request("data.playerHandler.createPlayer",
                                          {{"name", "부하" + std::to_string(index)}, {"job", 1 + index % 3}, {"gender", index % 2},
                                           {"hairIdx", 0}, {"faceIdx", 0}, {"colorIdx", 0}});
        if (!Ok(made)) return false;
        pid = (*made)["player"].value("pid", int64_t{0});
        return Ok(player->Request("data.playerHandler.loadPlayer", {{"pid", pid}, {"udid", account.value("uid", int64_t{0})}}));
    });
    if (!loggedIn) return;
    if (!timed("snapshot", [&] {
            const auto full = player->Request("data.playerHandler.getFullPlayerData", NetJson::object());
            return Ok(full) && (*full)["player"].value("pid", int64_t{0}) == pid;
        }))
        return;
    // Counts from 1, and n serves as both the save count and the stage. The next record is sent
    // only after the verdict on this one.
    for (int n = 1; n <= records; ++n) {
        const bool accepted = timed("record", [&] {
            const std::vector<uint8_t> bytes = ClearStageBytes(pid, n, static_cast<uint32_t>(n));
            // Counted before the request, so a record that is lost or refused shows as a gap
            // between sent and accepted.
            ++totals.recordsSent;
            if (!player->Request("data.recordHandler.saveRecord", std::span<const uint8_t>(bytes))) return false;
            // The reply above only shows that the request was answered. The verdict comes as a
            // separate push, matched by its save count.
            const auto verdict = player->Push("recordResult", [n](const NetJson& p) { return p.value("thisSaveCount", 0) == n; });
            return Ok(verdict);
        });
        if (!accepted) return;
        ++totals.recordsAccepted;
    }
    // The chat line is a notification without a reply, so this latency covers entering the channel
    // and handing the line over, not its delivery.
    if (!timed("chat", [&] {
            const auto entered = player->Request("chat.chatHandler.enterChatChannel", {{"channelName", "KR"}, {"channelIndex", 0}});
            if (!Ok(entered)) return false;
            player->Notify("chat.chatHandler.chat", {{"channelName", (*entered)["channelName"]},
                                                     {"channelIndex", (*entered)["channelIndex"]},
                                                     {"message", "안녕 " + std::to_string(index)}});
            return true;
        }))
        return;
    // Success is judged by the presence of the list, not by a result code.
    if (!timed("market", [&] {
            const auto market = player->Request("center.marketHandler.getMarketCategoryInfoList", {{"marketCategory", 1}});
            return market && market->contains("infoList");
        }))
        return;
    // Stay a moment for the chat lines of the others, as a player would.
    std::this_thread::sleep_for(1s);
    // Added only at the end of the road, so lines heard by a player that failed earlier are not in
    // the total.
    totals.chatLinesHeard += player->ChatLines();
    ++totals.finished;
}

} // namespace

// Returns 2 for bad arguments, 1 when the setup failed or the records do not add up, and 0
// otherwise. An argument that is not a number reads as 0, which is refused except for the record
// count.
int main(int argc, char** argv) {
    const int players = argc > 1 ? std::atoi(argv[1]) : 100;
    const int records = argc > 2 ? std::atoi(argv[2]) : 5;
    const int connectors = argc > 3 ? std::atoi(argv[3]) : 4;
    const int dataServers = argc > 4 ? std::atoi(argv[4]) : 4;
    if (players < 1 || records < 0 || connectors < 1 || dataServers < 1) {
        std::fprintf(stderr, "usage: bench_many_players [players] [records each] [connectors] [data servers]\n");
        return 2;
    }
    // The keys are applied before any player thread starts, since those threads encrypt their
    // tokens and records.
    const auto keys = NetKeySettings::Load(kSource / "content/keys/development.json");
    if (!keys) {
        std::fprintf(stderr, "%s\n", keys.Error().c_str());
        return 1;
    }
    keys->Apply();
    Cluster cluster(connectors, dataServers);
    if (!cluster.error.empty()) {
        std::fprintf(stderr, "%s\n", cluster.error.c_str());
        return 1;
    }

    Latencies latencies;
    Totals totals;
    Gate gate;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(players));
    const auto connectStart = Clock::now();
    // Players are dealt to the connectors in turn: with four connectors, player 5 goes to the
    // second.
    for (int i = 0; i < players; ++i)
        threads.emplace_back(Play, i, cluster.connectors[static_cast<size_t>(i) % cluster.connectors.size()], records,
                             std::ref(latencies), std::ref(totals), std::ref(gate));
    // Ends when every connect has succeeded or failed, or after kWait, so one slow player cannot
    // hold back the others for good.
    while (totals.tried < players && Clock::now() - connectStart < kWait)
        std::this_thread::sleep_for(10ms);

    // From here every connected player plays at once; the server's CPU is sampled every half second.
    const double cpuBefore = cluster.CpuSeconds();
    const auto start = Clock::now();
    std::atomic<bool> sampling{true};
    // Not atomic, because only the sampler writes it and main reads it after joining the sampler.
    double peakPercent = 0;
    std::thread sampler([&] {
        double last = cpuBefore;
        auto lastAt = Clock::now();
        while (sampling) {
            std::this_thread::sleep_for(500ms);
            const double now = cluster.CpuSeconds();
            const auto at = Clock::now();
            // Divides by the time that really passed and not by the nominal half second. 0.75 CPU
            // seconds over 0.5 s is 150 %, so values above 100 mean more than one core was busy.
            peakPercent = std::max(peakPercent, 100 * (now - last) / std::chrono::duration<double>(at - lastAt).count());
            last = now;
            lastAt = at;
        }
    });
    // Opened after the sampler is started, so the first burst of logins falls within the samples.
    gate.Open();
    for (std::thread& t : threads) t.join();
    // Runs from the gate to the last player's end, so it leaves out connecting but includes the
    // second each finishing player stays for chat.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    sampling = false;
    sampler.join();
    const double cpu = cluster.CpuSeconds() - cpuBefore;
    rusage self{};
    ::getrusage(RUSAGE_SELF, &self);

    // Run while the cluster still exists, because its destructor removes the folder this tool
    // reads.
    const std::optional<std::string> tallyText = Output("node " + Quote(kSource / "devserver/tools/recordTally.js") + " " +
                                                        Quote(cluster.runDir));
    // With exceptions turned off, text that is not JSON gives a value that is not an object, and
    // the figures taken from it become -1.
    nlohmann::json tally = tallyText ? nlohmann::json::parse(*tallyText, nullptr, false) : nlohmann::json();
    const int stored = tally.is_object() ? tally.value("records", -1) : -1;

    std::printf("players %d at once (%d connectors, %d data servers), %d stage-clear records each\n", players, connectors,
                dataServers, records);
    std::printf("players connected %d, finished %d, in %.1f s\n", totals.connected.load(), totals.finished.load(), seconds);
    std::printf("records sent %d, accepted %d, stored %d (refused %d, players with a gap %d, %d to %d a player)\n",
                totals.recordsSent.load(), totals.recordsAccepted.load(), stored,
                tally.is_object() ? tally.value("refused", -1) : -1, tally.is_object() ? tally.value("playersWithGaps", -1) : -1,
                tally.is_object() ? tally.value("leastOfAPlayer", -1) : -1, tally.is_object() ? tally.value("mostOfAPlayer", -1) : -1);
    std::printf("chat lines heard %d\n", totals.chatLinesHeard.load());
    latencies.Print({"connect", "login", "snapshot", "record", "chat", "market"});
    std::printf("server CPU %.1f s over %.1f s: %.0f %% of one core on average, %.0f %% at peak (half-second samples)\n", cpu,
                seconds, 100 * cpu / seconds, peakPercent);
    // Covers the whole process since it started, connecting included. Linux reports the peak
    // memory in KiB, so dividing by 1024 gives MiB.
    std::printf("client CPU %.1f s, peak memory %.0f MiB\n",
                static_cast<double>(self.ru_utime.tv_sec + self.ru_stime.tv_sec) +
                    static_cast<double>(self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1e6,
                static_cast<double>(self.ru_maxrss) / 1024.0);
    for (const auto& [step, count] : totals.failures) std::printf("failed at %s: %d players\n", step.c_str(), count);
    // All players must have finished as well, because one that fails at login sends no records and
    // would leave the sums matching: 99 players with 5 records each still give 495 sent, accepted
    // and stored. An unreadable tally leaves `stored` at -1, which equals no count.
    const bool exactlyOnce = totals.recordsAccepted == totals.recordsSent && stored == totals.recordsSent &&
                             totals.finished == players;
    std::printf("%s\n", exactlyOnce ? "every record accepted and stored exactly once" : "NOT every record accepted exactly once");
    return exactlyOnce ? 0 : 1;
}
