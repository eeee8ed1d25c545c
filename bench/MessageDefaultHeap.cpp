// Message framing and unframing as a host process runs them, with glibc's allocator settings
// (as every benchmark program), against the same reference codec as bench_MessageBench, with
// the page faults per message counted. Messages follow one another, so in steady state a
// message should not fault in fresh pages. Under valgrind, whose own allocator replaces
// glibc's, the heap's behaviour is not measured: the program says so and measures nothing.
#include "BenchRatio.h"
#include "MessageBenchSupport.h"

#include "protocol/MessageFrame.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace vzxbench;

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Runs one message's work per iteration after a few unmeasured ones (the steady state), and
// reports the page faults per message.
template <typename Work>
void Messages(benchmark::State& state, Work work) {
    if (UnderValgrind()) {
        state.SkipWithError("valgrind's allocator replaces glibc's: run this program natively");
        return;
    }
    for (int i = 0; i < 3; ++i)
        work();
    const long faults = MinorFaults();
    CountInstructions count(state);
    for (auto _ : state)
        work();
    state.counters["faults"] =
        static_cast<double>(MinorFaults() - faults) / static_cast<double>(state.iterations());
}

void Frame(benchmark::State& state) {
    const std::vector<BYTE> payload = Payload(static_cast<size_t>(state.range(0)));
    CBlobCommand command(&payload);
    Messages(state, [&] { benchmark::DoNotOptimize(EncodeCommandText(command, 100)); });
}
BENCHMARK(Frame)->Name("Frame/ours")->Arg(1 << 16)->Arg(1 << 22);

void FrameReference(benchmark::State& state) {
    const std::vector<BYTE> payload = Payload(static_cast<size_t>(state.range(0)));
    Messages(state, [&] {
        benchmark::DoNotOptimize(ReferenceEncodeLines(payload.data(), payload.size()));
    });
}
BENCHMARK(FrameReference)->Name("Frame/base64-w76")->Arg(1 << 16)->Arg(1 << 22);

void Unframe(benchmark::State& state) {
    const std::vector<BYTE> payload = Payload(static_cast<size_t>(state.range(0)));
    CBlobCommand command(&payload);
    const CString text = EncodeCommandText(command, 100);
    Messages(state, [&] { benchmark::DoNotOptimize(DecodeCommandText(text, nullptr)); });
}
BENCHMARK(Unframe)->Name("Unframe/ours")->Arg(1 << 16)->Arg(1 << 22);

void UnframeReference(benchmark::State& state) {
    const std::vector<BYTE> payload = Payload(static_cast<size_t>(state.range(0)));
    const std::string text = ReferenceEncodeLines(payload.data(), payload.size());
    Messages(state, [&] { benchmark::DoNotOptimize(ReferenceDecode(text)); });
}
BENCHMARK(UnframeReference)->Name("Unframe/base64-d")->Arg(1 << 16)->Arg(1 << 22);

} // namespace

VZX_RATIO("framing 64 KiB, default heap: ours / base64 -w 76", "Frame/ours/65536",
          "Frame/base64-w76/65536", 1.0);
VZX_RATIO("framing 4 MiB, default heap: ours / base64 -w 76", "Frame/ours/4194304",
          "Frame/base64-w76/4194304", 1.0);
VZX_RATIO("unframing 64 KiB, default heap: ours / base64 -d", "Unframe/ours/65536",
          "Unframe/base64-d/65536", 1.0);
VZX_RATIO("unframing 4 MiB, default heap: ours / base64 -d", "Unframe/ours/4194304",
          "Unframe/base64-d/4194304", 1.0);
VZX_COUNTER_RATIO("page faults per framed 64 KiB message", "Frame/ours/65536", "faults", 0.01);
VZX_COUNTER_RATIO("page faults per framed 4 MiB message", "Frame/ours/4194304", "faults", 0.01);
VZX_COUNTER_RATIO("page faults per unframed 64 KiB message", "Unframe/ours/65536", "faults", 0.01);
VZX_COUNTER_RATIO("page faults per unframed 4 MiB message", "Unframe/ours/4194304", "faults", 0.01);
