// Encode+decode of a set of typical game-server messages per second, beside the same work done by pomelo-protocol
// in Node, in alternating windows.
//
// The set (bench/net_codec_messages.json, read by both sides) is one round of what a playing client exchanges:
// the login request, an action-record upload and a mail list, each with its reply, and the two pushes a town sees
// most, a player's move and a chat line. Per request both sides serialize the JSON body, encode the message,
// encipher it and frame it as a data package; per reply or push they cut the data package out of the byte
// stream, decipher it, decode the message, parse its JSON body and read one field ("resultCode" or "PKT").
// Each request, reply and push counts as one message. The server's replies and pushes are enciphered and
// framed once, before the timed loop, as devserver/bench/codec.js does; a request and its reply carry the same
// id, because the client only decodes the reply of a request it sent.
//
// The machine may be shared with other work, so the two sides take turns: a C++ window, then a Node window, and
// again, at least three times. Each pair gives a ratio; the median and the range of the ratios are printed, so a
// busy neighbour shows as spread instead of as a wrong figure.
//
// Then each kind of message alone (each request's encode, each reply's and push's decode, and the mail list reply
// grown to each count of "mailCounts"), three pairs of shorter windows each, with the same turns.
//
// Usage: bench_net_codec [window seconds (2)] [pairs of windows (5, at least 3)]
//        bench_net_codec profile KIND [seconds (5)]   (the C++ side of one kind alone, for a profiler)
//        bench_net_codec cpu KIND [seconds (5)]       (the same, timed by the thread's CPU clock: for comparing
//                                                      two builds on a busy machine, where time spent waiting
//                                                      for the processor would count otherwise)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/LoadAverage.h"
#include "net/NetKeySettings.h"
#include "net/client/Crypt.h"
#include "net/client/MessageProtocol.h"
#include "net/client/PackageProtocol.h"
#include "net/client/Transporter.h"

namespace {

const std::filesystem::path MessagesFile = std::filesystem::path(CLIENT_SOURCE_DIR) / "bench/net_codec_messages.json";

// What the server sends, done once: the message, enciphered, framed.
std::vector<uint8_t> ServerWire(std::vector<uint8_t> message, const NetJson& body) {
    const std::string text = NetJsonText(body);
    message.insert(message.end(), text.begin(), text.end());
    Crypt::encrypt(std::span<uint8_t>(message));
    return PackageProtocol::encode(PackageType::PKG_DATA, message);
}

std::vector<uint8_t> ReplyWire(uint32_t id, const NetJson& body) {
    std::vector<uint8_t> reply{static_cast<uint8_t>(static_cast<uint8_t>(MessageType::MSG_RESPONSE) << 1)};
    MessageProtocol::writeVarint(reply, id);
    return ServerWire(std::move(reply), body);
}

std::vector<uint8_t> PushWire(const NetJson& body) {
    const std::string pushRoute = "jsonPush";
    std::vector<uint8_t> push{static_cast<uint8_t>(static_cast<uint8_t>(MessageType::MSG_PUSH) << 1),
                              static_cast<uint8_t>(pushRoute.size())};
    push.insert(push.end(), pushRoute.begin(), pushRoute.end());
    return ServerWire(std::move(push), body);
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "net_codec: %s\n", what);
    std::exit(1);
}

NetJson ReadSet() {
    std::ifstream file(MessagesFile, std::ios::binary);
    return NetJson::parse(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// The request of the mail list with its reply grown to `count` mails, taken in turn from the set's own list
/// (as devserver/bench/codec.js builds it).
NetJson MailRequest(const NetJson& set, size_t count) {
    for (const NetJson& r : set["requests"]) {
        if (r["route"] != set["mailRoute"]) continue;
        NetJson grown = r;
        const NetJson& mails = r["reply"]["mails"];
        NetJson list = NetJson::array();
        for (size_t i = 0; i < count; ++i) list.push_back(mails[i % mails.size()]);
        grown["reply"]["mails"] = std::move(list);
        return grown;
    }
    Fail("the set has no mail list request");
}

/// One kind of message timed alone: its name and the argument that makes codec.js time the same.
struct Kind {
    std::string name;
    std::string nodeArgument;
};

std::vector<Kind> KindsOf(const NetJson& set) {
    std::vector<Kind> kinds;
    const NetJson& requests = set["requests"];
    for (size_t i = 0; i < requests.size(); ++i)
        kinds.push_back({"request " + requests[i]["route"].get<std::string>(), "request:" + std::to_string(i)});
    for (size_t i = 0; i < requests.size(); ++i)
        kinds.push_back({"reply   " + requests[i]["route"].get<std::string>(), "reply:" + std::to_string(i)});
    for (const NetJson& count : set["mailCounts"])
        kinds.push_back({"reply   " + set["mailRoute"].get<std::string>() + " of " + std::to_string(count.get<int>()) +
                             " mails",
                         "mails:" + std::to_string(count.get<int>())});
    const NetJson& pushes = set["pushes"];
    for (size_t i = 0; i < pushes.size(); ++i)
        kinds.push_back({"push    " + pushes[i]["PKT"].get<std::string>(), "push:" + std::to_string(i)});
    return kinds;
}

/// The client's side of the exchange, built once and run in windows: the typical round (no kind), or a round of
/// one kind of message alone.
class ClientCodec {
public:
    explicit ClientCodec(const NetJson& set, const std::string& kind = {}, bool cpuClock = false)
        : _codec(NetJson::object(), NetJson::object(), NetJson::object()), _cpuClock(cpuClock) {
        const NetJson& requests = set["requests"];
        const auto request = [](const NetJson& r) {
            return Request{r["route"].get<std::string>(), r["id"].get<uint32_t>(), r["body"]};
        };
        if (kind.empty()) {
            for (const NetJson& r : requests) {
                _requests.push_back(request(r));
                Append(_received, ReplyWire(_requests.back().id, r["reply"]));
            }
            for (const NetJson& body : set["pushes"]) Append(_received, PushWire(body));
            _receivedPerRound = static_cast<long>(requests.size() + set["pushes"].size());
        } else {
            const std::string what = kind.substr(0, kind.find(':'));
            const size_t n = std::stoul(kind.substr(kind.find(':') + 1));
            if (what == "request") {
                _requests.push_back(request(requests.at(n)));
            } else if (what == "push") {
                Append(_received, PushWire(set["pushes"].at(n)));
                _receivedPerRound = 1;
            } else {
                // A reply is decoded only for a request sent and not yet answered: each timed batch of rounds
                // reads replies to as many requests, sent before the batch outside the time.
                // The batch's bytes stay within MaxBatchBytes, so a large reply is read from the cache as Node
                // reads its one reply buffer, not from memory as a batch of hundreds of them would be.
                const NetJson r = what == "reply" ? requests.at(n) : MailRequest(set, n);
                const size_t wireSize = ReplyWire(1000, r["reply"]).size();
                const auto rounds = static_cast<uint32_t>(std::clamp<size_t>(MaxBatchBytes / wireSize, 1, RoundsPerBatch));
                for (uint32_t k = 0; k < rounds; ++k) {
                    _unanswered.push_back({r["route"].get<std::string>(), 1000 + k, r["body"]});
                    Append(_received, ReplyWire(1000 + k, r["reply"]));
                }
                _receivedPerBatch = rounds;
            }
        }
        if (_receivedPerBatch == 0) _receivedPerBatch = RoundsPerBatch * _receivedPerRound;
        _perBatch = _receivedPerBatch + RoundsPerBatch * static_cast<long>(_requests.size());
        for (int i = 0; i < 20; ++i) Batch();
        if (_decoded != 20 * _receivedPerBatch) Fail("a reply or push was not decoded");
    }

    /// Messages per second over a window of `seconds` of timed work.
    double Window(double seconds) {
        _decoded = 0;
        double timed = 0;
        long batches = 0;
        while (timed < seconds) {
            timed += Batch();
            ++batches;
        }
        if (_decoded != batches * _receivedPerBatch) Fail("a reply or push was not decoded");
        if (_sink == 0) std::puts("");
        return static_cast<double>(batches * _perBatch) / timed;
    }

private:
    static constexpr uint32_t RoundsPerBatch = 200;
    static constexpr size_t MaxBatchBytes = 256 * 1024;
    struct Request {
        std::string route;
        uint32_t id;
        NetJson body;
    };

    static void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
        to.insert(to.end(), bytes.begin(), bytes.end());
    }

    /// Seconds of the timed part of one batch.
    double Batch() {
        // The replies' requests, sent untimed as binary requests: the codec records their routes the same way,
        // and a profile of a reply kind then shows the decode alone.
        for (const Request& r : _unanswered) _sink += _codec.compositePlaintext(r.route, r.id, {}).size();
        const double start = Now();
        if (!_unanswered.empty()) {
            _framer.processBytes(_received);
        } else {
            for (uint32_t i = 0; i < RoundsPerBatch; ++i) Round();
        }
        return Now() - start;
    }

    /// Seconds on the chosen clock.
    double Now() const {
        if (!_cpuClock) return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

    void Round() {
        // The send path (Protocol::send): each framed, enciphered request, as handed to the transporter.
        for (const Request& r : _requests) _sink += _codec.encodePackage(r.route, r.id, r.body).size();
        // The receive path: the socket's bytes go through the read buffer; a package that one read holds is
        // deciphered and read where it lies, one that spans reads is gathered first.
        if (!_received.empty()) _framer.processBytes(_received);
    }

    void Received(std::span<uint8_t> package) {
        const auto m = _codec.decode(package.subspan(PackageProtocol::HeadLength), true);
        if (!m || !*m) Fail("a reply or push was not decoded");
        const Message& message = **m;
        ++_decoded;
        if (message.type == MessageType::MSG_RESPONSE) _sink += static_cast<size_t>(message.data["resultCode"].GetInt64().value_or(0));
        else _sink += message.data["PKT"].GetString().value_or("").size();
    }

    MessageProtocol _codec;
    bool _cpuClock;
    Transporter _framer{nullptr, {}, [this](std::span<uint8_t> package) { Received(package); }, {}};
    std::vector<Request> _requests;
    /// Requests sent before each batch, outside the time, whose replies the batch reads.
    std::vector<Request> _unanswered;
    std::vector<uint8_t> _received;  // every reply and push of one round (or batch), back to back as the socket reads them
    long _receivedPerRound = 0;
    long _receivedPerBatch = 0;
    long _perBatch = 0;
    long _decoded = 0;
    size_t _sink = 0;
};

double NodeMessagesPerSecond(double seconds, const std::string& kind = {}) {
    const auto script = std::filesystem::path(CLIENT_SOURCE_DIR) / "devserver/bench/codec.js";
    const std::string command = "node '" + script.string() + "' " + std::to_string(seconds) + " '" +
                                MessagesFile.string() + "'" + (kind.empty() ? "" : " '" + kind + "'");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return 0;
    char line[256];
    double value = 0;
    while (fgets(line, sizeof line, pipe))
        if (std::string(line).rfind("messages_per_second=", 0) == 0) value = std::atof(line + 20);
    pclose(pipe);
    return value;
}

// Bytes a second of `pass` over a buffer of typical message size, repeated for about `seconds`.
template <class Pass>
double BytesPerSecond(std::vector<uint8_t>& bytes, double seconds, Pass&& pass) {
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    auto now = start;
    long passes = 0;
    while (now < end) {
        for (int i = 0; i < 1000; ++i) pass(std::span<uint8_t>(bytes));
        passes += 1000;
        now = std::chrono::steady_clock::now();
    }
    return static_cast<double>(passes) * static_cast<double>(bytes.size()) /
           std::chrono::duration<double>(now - start).count();
}

// The cipher's own throughput, each way, beside a bare loop that XORs the same bytes with one constant: the
// floor a byte-wise pass over memory costs on this machine.
void CipherThroughput(double seconds) {
    std::vector<uint8_t> bytes(4096);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
    auto bare = [](std::span<uint8_t> b) {
        for (uint8_t& x : b) x ^= 0x5a;
        asm volatile("" : : "r"(b.data()) : "memory");
    };
    auto enc = [](std::span<uint8_t> b) { Crypt::encrypt(b); };
    auto dec = [](std::span<uint8_t> b) { Crypt::decrypt(b); };
    const double bareRate = BytesPerSecond(bytes, seconds, bare);
    const double encRate = BytesPerSecond(bytes, seconds, enc);
    const double decRate = BytesPerSecond(bytes, seconds, dec);
    std::printf("  cipher over %zu-byte messages: encrypt %8.1f MB/s (%.2f of the bare loop), decrypt %8.1f MB/s "
                "(%.2f), bare XOR loop %8.1f MB/s\n",
                bytes.size(), encRate / 1e6, encRate / bareRate, decRate / 1e6, decRate / bareRate, bareRate / 1e6);
}

struct Ratios {
    double median = 0, low = 0, high = 0;
    /// C++ messages a second, median over the windows.
    double cpp = 0;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/// `pairs` pairs of windows, C++ then Node, of the typical round (`kind` empty) or one kind; `show` prints
/// each window. Nothing when Node did not run.
std::optional<Ratios> Compare(const NetJson& set, const std::string& kind, double seconds, int pairs, bool show) {
    ClientCodec codec(set, kind);
    std::vector<double> ratios, rates;
    for (int i = 1; i <= pairs; ++i) {
        const double cpp = codec.Window(seconds);
        const double node = NodeMessagesPerSecond(seconds, kind);
        if (node <= 0) {
            std::printf("  window %d: C++ %12.0f messages/s; pomelo-protocol (Node) not run (node or "
                        "devserver/node_modules missing; run ./run test)\n", i, cpp);
            return std::nullopt;
        }
        ratios.push_back(cpp / node);
        rates.push_back(cpp);
        if (show)
            std::printf("  window %d: C++ %12.0f messages/s   Node %12.0f messages/s   ratio %6.2f\n", i, cpp, node,
                        ratios.back());
        std::fflush(stdout);
    }
    return Ratios{Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                  *std::max_element(ratios.begin(), ratios.end()), Median(rates)};
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && (std::string(argv[1]) == "profile" || std::string(argv[1]) == "cpu")) {
        // For a profiler: the C++ side of one kind alone (codec.js's kind argument), no Node.
        const auto keys = NetKeySettings::Load(std::filesystem::path(CLIENT_SOURCE_DIR) / "content/keys/development.json");
        if (!keys) Fail(keys.Error().c_str());
        keys->Apply();
        ClientCodec codec(ReadSet(), argv[2], std::string(argv[1]) == "cpu");
        const double rate = codec.Window(argc > 3 ? std::atof(argv[3]) : 5.0);
        std::printf("net_codec: %s: %.0f ns a message\n", argv[2], 1e9 / rate);
        return 0;
    }
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    const int pairs = std::max(3, argc > 2 ? std::atoi(argv[2]) : 5);
    const auto keys = NetKeySettings::Load(std::filesystem::path(CLIENT_SOURCE_DIR) / "content/keys/development.json");
    if (!keys) Fail(keys.Error().c_str());
    keys->Apply();
    const NetJson set = ReadSet();

    std::printf("net_codec: a round of typical requests, replies and pushes, enciphered, framed, JSON bodies\n");
    std::printf("  %d pairs of %.1f s windows, C++ then Node; load average %s\n", pairs, seconds, bench::LoadAverage().c_str());
    const std::optional<Ratios> typical = Compare(set, {}, seconds, pairs, true);
    if (!typical) return 1;
    std::printf("  ratio C++ / Node: median %.2f, range %.2f to %.2f over %d pairs (target >= 15); load average %s\n",
                typical->median, typical->low, typical->high, pairs, bench::LoadAverage().c_str());

    // Each kind alone, in shorter windows: what a typical round's mix would hide.
    const double kindSeconds = std::max(0.2, seconds / 4);
    std::printf("  each kind alone, 3 pairs of %.1f s windows (target >= 10 each):\n", kindSeconds);
    double worst = 1e30;
    for (const Kind& kind : KindsOf(set)) {
        const std::optional<Ratios> r = Compare(set, kind.nodeArgument, kindSeconds, 3, false);
        if (!r) return 1;
        worst = std::min(worst, r->median);
        std::printf("    %-58s C++ %9.0f ns a message | ratio median %6.2f (%.2f to %.2f)\n", kind.name.c_str(),
                    1e9 / r->cpp, r->median, r->low, r->high);
        std::fflush(stdout);
    }
    std::printf("  lowest kind's median ratio %.2f (target >= 10); load average %s\n", worst, bench::LoadAverage().c_str());
    CipherThroughput(seconds / 2);
    return 0;
}
