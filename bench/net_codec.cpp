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
// Usage: bench_net_codec [window seconds (2)] [pairs of windows (5, at least 3)]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

struct Request {
    std::string route;
    uint32_t id;
    NetJson body;
};

// What the server sends, done once: the message, enciphered, framed.
std::vector<uint8_t> ServerWire(std::vector<uint8_t> message, const NetJson& body) {
    const std::string text = NetJsonText(body);
    message.insert(message.end(), text.begin(), text.end());
    Crypt::encrypt(std::span<uint8_t>(message));
    return PackageProtocol::encode(PackageType::PKG_DATA, message);
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "net_codec: %s\n", what);
    std::exit(1);
}

/// The client's side of the exchange, built once and run in windows.
class ClientCodec {
public:
    ClientCodec() : _codec(NetJson::object(), NetJson::object(), NetJson::object()) {
        std::ifstream file(MessagesFile, std::ios::binary);
        const NetJson set = NetJson::parse(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        for (const NetJson& r : set["requests"]) {
            _requests.push_back({r["route"].get<std::string>(), r["id"].get<uint32_t>(), r["body"]});
            std::vector<uint8_t> reply{static_cast<uint8_t>(static_cast<uint8_t>(MessageType::MSG_RESPONSE) << 1)};
            MessageProtocol::writeVarint(reply, _requests.back().id);
            const auto wire = ServerWire(std::move(reply), r["reply"]);
            _received.insert(_received.end(), wire.begin(), wire.end());
        }
        const std::string pushRoute = "jsonPush";
        for (const NetJson& body : set["pushes"]) {
            std::vector<uint8_t> push{static_cast<uint8_t>(static_cast<uint8_t>(MessageType::MSG_PUSH) << 1),
                                      static_cast<uint8_t>(pushRoute.size())};
            push.insert(push.end(), pushRoute.begin(), pushRoute.end());
            const auto wire = ServerWire(std::move(push), body);
            _received.insert(_received.end(), wire.begin(), wire.end());
        }
        _receivedPerRound = static_cast<long>(_requests.size() + set["pushes"].size());
        _perRound = _receivedPerRound + static_cast<long>(_requests.size());
        for (int i = 0; i < 4000; ++i) Round();
        if (_decoded != 4000 * _receivedPerRound) Fail("a reply or push was not decoded");
    }

    /// Messages per second over a window of `seconds`.
    double Window(double seconds) {
        _decoded = 0;
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::duration<double>(seconds);
        auto now = start;
        long rounds = 0;
        while (now < end) {
            for (int i = 0; i < 200; ++i) Round();
            rounds += 200;
            now = std::chrono::steady_clock::now();
        }
        if (_decoded != rounds * _receivedPerRound) Fail("a reply or push was not decoded");
        if (_sink == 0) std::puts("");
        return static_cast<double>(rounds * _perRound) / std::chrono::duration<double>(now - start).count();
    }

private:
    void Round() {
        // The send path (Protocol::send): each framed, enciphered request, as handed to the transporter.
        for (const Request& r : _requests) _sink += _codec.encodePackage(r.route, r.id, r.body).size();
        // The receive path: the socket's bytes go through the read buffer; a package that one read holds is
        // deciphered and read where it lies, one that spans reads is gathered first.
        _framer.processBytes(_received);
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
    Transporter _framer{nullptr, {}, [this](std::span<uint8_t> package) { Received(package); }, {}};
    std::vector<Request> _requests;
    std::vector<uint8_t> _received;  // every reply and push of one round, back to back as the socket reads them
    long _receivedPerRound = 0;
    long _perRound = 0;
    long _decoded = 0;
    size_t _sink = 0;
};

double NodeMessagesPerSecond(double seconds) {
    const auto script = std::filesystem::path(CLIENT_SOURCE_DIR) / "devserver/bench/codec.js";
    const std::string command =
        "node '" + script.string() + "' " + std::to_string(seconds) + " '" + MessagesFile.string() + "'";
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

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    const int pairs = std::max(3, argc > 2 ? std::atoi(argv[2]) : 5);
    const auto keys = NetKeySettings::Load(std::filesystem::path(CLIENT_SOURCE_DIR) / "content/keys/development.json");
    if (!keys) Fail(keys.Error().c_str());
    keys->Apply();

    std::printf("net_codec: a round of typical requests, replies and pushes, enciphered, framed, JSON bodies\n");
    std::printf("  %d pairs of %.1f s windows, C++ then Node; load average %s\n", pairs, seconds, bench::LoadAverage().c_str());
    ClientCodec codec;
    std::vector<double> ratios;
    for (int i = 1; i <= pairs; ++i) {
        const double cpp = codec.Window(seconds);
        const double node = NodeMessagesPerSecond(seconds);
        if (node <= 0) {
            std::printf("  window %d: C++ %12.0f messages/s; pomelo-protocol (Node) not run (node or "
                        "devserver/node_modules missing; run ./run test)\n", i, cpp);
            return 1;
        }
        ratios.push_back(cpp / node);
        std::printf("  window %d: C++ %12.0f messages/s   Node %12.0f messages/s   ratio %6.2f\n", i, cpp, node,
                    ratios.back());
        std::fflush(stdout);
    }
    std::vector<double> sorted = ratios;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    std::printf("  ratio C++ / Node: median %.2f, range %.2f to %.2f over %zu pairs; load average %s\n", median,
                sorted.front(), sorted.back(), n, bench::LoadAverage().c_str());
    CipherThroughput(seconds / 2);
    return 0;
}
