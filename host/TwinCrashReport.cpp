#include "host/TwinCrashReport.h"

#include <csignal>
#include <cstring>

#include <execinfo.h>
#include <unistd.h>

namespace {

constexpr int kStackDepth = 64;

void Write(const char* text) {
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// Only what is safe in a signal handler: write, backtrace (loaded beforehand) and
// backtrace_symbols_fd, which does not allocate.
void OnFatalSignal(int signal) {
    Write("vornazx-twin: fatal signal ");
    Write(strsignal(signal));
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
