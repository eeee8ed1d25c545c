// Message framing beside the work of coreutils' base64 on the same bytes: building a command's
// message text (archive, base64 broken into lines, the UTF-16 text with its tag) against
// `base64 -w 76` (a table encoder whose output is written out in lines of 76 characters),
// reading it back against `base64 -d`, and the whole way from a command to the executed
// command on the other side against a plain encode and decode of the same bytes.
#include "BenchRatio.h"
#include "MessageBenchSupport.h"

#include "protocol/MessageFrame.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vzxbench;

void Frame(benchmark::State& state) {
    const std::vector<BYTE> payload = Payload(static_cast<size_t>(state.range(0)));
    CBlobCommand command(&payload);
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeCommandText(command, 100));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Frame)->Name("Frame/ours")->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 22);

void FrameReference(benchmark::State& state) {
    const std::vector<BYTE> payload = Payload(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReferenceEncodeLines(payload.data(), payload.size()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameReference)->Name("Frame/base64-w76")->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 22);
VZX_RATIO("framing 64 KiB: ours / base64 -w 76", "Frame/ours/65536", "Frame/base64-w76/65536", 1.0);
VZX_RATIO("framing 4 MiB: ours / base64 -w 76", "Frame/ours/4194304", "Frame/base64-w76/4194304",
          1.0);

void Unframe(benchmark::State& state) {
    const std::vector<BYTE> payload = Payload(static_cast<size_t>(state.range(0)));
    CBlobCommand command(&payload);
    const CString text = EncodeCommandText(command, 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeCommandText(text, nullptr));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Unframe)->Name("Unframe/ours")->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 22);

void UnframeReference(benchmark::State& state) {
    const std::vector<BYTE> payload = Payload(static_cast<size_t>(state.range(0)));
    const std::string text = ReferenceEncodeLines(payload.data(), payload.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(ReferenceDecode(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(UnframeReference)->Name("Unframe/base64-d")->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 22);
VZX_RATIO("unframing 64 KiB: ours / base64 -d", "Unframe/ours/65536", "Unframe/base64-d/65536",
          1.0);
VZX_RATIO("unframing 4 MiB: ours / base64 -d", "Unframe/ours/4194304", "Unframe/base64-d/4194304",
          1.0);

// The sender builds the text, the host hands it over, the receiver rebuilds and runs the
// command. (How the host carries the text, and whether it copies it, is the host's affair.)
void WholePath(benchmark::State& state) {
    const std::vector<BYTE> payload = Payload(static_cast<size_t>(state.range(0)));
    CBlobCommand command(&payload);
    for (auto _ : state) {
        const CString sent = EncodeCommandText(command, 100);
        std::unique_ptr<CPeerCommand> received = DecodeCommandText(sent, nullptr);
        benchmark::DoNotOptimize(received->Execute(nullptr));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(WholePath)->Name("WholePath/ours")->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 22);

void RawEncodeDecode(benchmark::State& state) {
    const std::vector<BYTE> payload = Payload(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReferenceDecode(ReferenceEncode(payload.data(), payload.size())));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RawEncodeDecode)->Name("WholePath/raw")->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 22);
VZX_RATIO("command to executed command, 64 KiB: speed / raw encode+decode", "WholePath/raw/65536",
          "WholePath/ours/65536", 0.5, Goal::AtLeast);
VZX_RATIO("command to executed command, 4 MiB: speed / raw encode+decode", "WholePath/raw/4194304",
          "WholePath/ours/4194304", 0.5, Goal::AtLeast);

} // namespace
