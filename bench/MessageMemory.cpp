// Peak memory of one message, as a multiple of the size of its text (UTF-16, two bytes a
// character): while the sender builds the text, and while the receiver turns the text back
// into a command (the received text itself counted). Every allocation of the process is
// counted, by malloc and its relatives replaced below, so this program times nothing of note.
#include "BenchRatio.h"
#include "MessageBenchSupport.h"

#include "protocol/MessageFrame.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {

std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void Count(void* p, long long sign) {
    if (!p)
        return;
    const long long now = g_live += sign * static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now))
        ;
}

} // namespace

extern "C" {

void* malloc(size_t size) {
    void* p = __libc_malloc(size);
    Count(p, 1);
    return p;
}

void* calloc(size_t count, size_t size) {
    void* p = __libc_calloc(count, size);
    Count(p, 1);
    return p;
}

void* realloc(void* old, size_t size) {
    Count(old, -1);
    void* p = __libc_realloc(old, size);
    Count(p ? p : old, 1);
    return p;
}

void free(void* p) {
    Count(p, -1);
    __libc_free(p);
}

void* memalign(size_t alignment, size_t size) {
    void* p = __libc_memalign(alignment, size);
    Count(p, 1);
    return p;
}

void* aligned_alloc(size_t alignment, size_t size) {
    return memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    void* p = memalign(alignment, size);
    if (!p)
        return 12; // ENOMEM
    *out = p;
    return 0;
}

} // extern "C"

namespace {

using namespace vzxbench;

// The peak of live bytes above what was live when it was made.
class PeakScope {
public:
    PeakScope() : m_base(g_live.load()) { g_peak = m_base; }
    long long Extra() const { return g_peak.load() - m_base; }

private:
    long long m_base;
};

void SendPeak(benchmark::State& state) {
    const std::vector<BYTE> payload = Payload(static_cast<size_t>(state.range(0)));
    CBlobCommand command(&payload);
    double ratio = 0;
    for (auto _ : state) {
        PeakScope scope;
        const CString text = EncodeCommandText(command, 100);
        ratio = static_cast<double>(scope.Extra()) / (2.0 * text.GetLength());
    }
    state.counters["peak_over_text"] = ratio;
}
BENCHMARK(SendPeak)->Name("SendPeak")->Arg(1 << 16)->Arg(1 << 22)->Iterations(3);

void ReceivePeak(benchmark::State& state) {
    const std::vector<BYTE> payload = Payload(static_cast<size_t>(state.range(0)));
    CBlobCommand command(&payload);
    double ratio = 0;
    for (auto _ : state) {
        const CString text = EncodeCommandText(command, 100);
        const double textBytes = 2.0 * text.GetLength();
        PeakScope scope;
        benchmark::DoNotOptimize(DecodeCommandText(text, nullptr));
        ratio = (static_cast<double>(scope.Extra()) + textBytes) / textBytes;
    }
    state.counters["peak_over_text"] = ratio;
}
BENCHMARK(ReceivePeak)->Name("ReceivePeak")->Arg(1 << 16)->Arg(1 << 22)->Iterations(3);

VZX_COUNTER_RATIO("sending 64 KiB: peak memory / text", "SendPeak/65536", "peak_over_text", 3.0);
VZX_COUNTER_RATIO("sending 4 MiB: peak memory / text", "SendPeak/4194304", "peak_over_text", 3.0);
VZX_COUNTER_RATIO("receiving 64 KiB: peak memory / text", "ReceivePeak/65536", "peak_over_text",
                  3.0);
VZX_COUNTER_RATIO("receiving 4 MiB: peak memory / text", "ReceivePeak/4194304", "peak_over_text",
                  3.0);

} // namespace
