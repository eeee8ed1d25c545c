#include "host/TwinCrashReport.h"

#include <csignal>
#include <cstring>

#include <execinfo.h>
#include <unistd.h>

namespace {

constexpr int kStackDepth = 64;

const char* SignalName(int signal) {
    switch (signal) {
    case SIGABRT:
        return "SIGABRT";
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "?";
    }
}

void Write(const char* text) {
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// Only what is safe in a signal handler: write, backtrace (loaded beforehand) and
// backtrace_symbols_fd, which does not allocate; strsignal may translate, so the names are
// the handler's own.
void OnFatalSignal(int signal) {
    Write("vornazx-twin: fatal signal ");
    Write(SignalName(signal));
    Write("; stack (module(+offset) [address]):\n");
    void* frames[kStackDepth];
    backtrace_symbols_fd(frames, backtrace(frames, kStackDepth), STDERR_FILENO);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void InstallCrashReport() {
    // The first backtrace loads the unwinder, which allocates: not inside the handler.
    void* frame[1];
    backtrace(frame, 1);
    std::signal(SIGABRT, OnFatalSignal);
#ifndef __SANITIZE_ADDRESS__
    // Under AddressSanitizer its own report of these is the better one.
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, OnFatalSignal);
#endif
}
