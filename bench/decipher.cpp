// The stream cipher's deciphering alone, by the CPU clock: the five messages a typical round of the codec
// benchmark receives (three replies and two pushes, 39 to 757 bytes) through one connection's decipherer; each
// of those lengths alone, short ones about the 16 bytes where the wide pass takes over, and a long buffer for
// the throughput; the same lengths through the 16-byte pass beside. Each case deciphers its bytes in place again
// and again (the bytes change, the time does not), so each pass reads what the last one wrote.
//
// Usage: bench_decipher [Google Benchmark flags]
#include <cstdint>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/LoadAverage.h"
#include "net/NetKeySettings.h"
#include "net/client/Crypt.h"

namespace {

// The typical round's received messages, in the order the socket reads them.
constexpr size_t RoundLengths[] = {217, 39, 757, 95, 185};

void UseDevelopmentKeys() {
    static const bool applied = [] {
        const auto keys =
            NetKeySettings::Load(std::filesystem::path(CLIENT_SOURCE_DIR) / "content/keys/development.json");
        if (!keys.Ok()) return false;
        keys->Apply();
        return true;
    }();
    if (!applied) std::abort();
}

std::vector<uint8_t> Bytes(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
    return bytes;
}

void BM_Round(benchmark::State& state) {
    UseDevelopmentKeys();
    std::vector<std::vector<uint8_t>> messages;
    size_t total = 0;
    for (size_t n : RoundLengths) {
        messages.push_back(Bytes(n));
        total += n;
    }
    Crypt::Decipherer decipherer;
    for (auto _ : state) {
        for (auto& m : messages) {
            decipherer.decrypt(m);
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
    state.SetLabel("load " + bench::LoadAverage());
}
BENCHMARK(BM_Round);

void BM_Message(benchmark::State& state) {
    UseDevelopmentKeys();
    auto bytes = Bytes(static_cast<size_t>(state.range(0)));
    Crypt::Decipherer decipherer;
    for (auto _ : state) {
        decipherer.decrypt(bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
// Short lengths about the 16 bytes where the wide pass takes over, then the round's own and a long buffer.
constexpr int64_t Lengths[] = {1, 4, 8, 12, 15, 16, 24, 32, 39, 48, 95, 185, 217, 757, 4096};

void EachLength(benchmark::internal::Benchmark* b) {
    for (int64_t n : Lengths) b->Arg(n);
}
BENCHMARK(BM_Message)->Apply(EachLength);

void BM_NarrowPass(benchmark::State& state) {
    UseDevelopmentKeys();
    auto bytes = Bytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        Crypt::decryptBy(Crypt::DecipherPass::Narrow, bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_NarrowPass)->Apply(EachLength);

} // namespace

BENCHMARK_MAIN();
