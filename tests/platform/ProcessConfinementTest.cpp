// A confined child process keeps its memory, its threads and the one descriptor it writes to;
// every way out (files, the network, programs, other processes, inherited descriptors) is shut.
#include "platform/ProcessConfinement.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

// What the child found, one letter a check: '+' as expected, '-' not.
std::string RunConfinedChild() {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const int inherited = open("/dev/null", O_RDONLY);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (!ConfineProcess(fds[1]))
            _exit(2);
        const auto refused = [](long result) { return result < 0 && errno == EPERM; };
        std::string found;
        const auto check = [&found](bool ok) { found += ok ? '+' : '-'; };
        check(refused(open("/etc/passwd", O_RDONLY)));
        check(refused(openat(AT_FDCWD, "/tmp", O_RDONLY | O_DIRECTORY)));
        check(refused(socket(AF_INET, SOCK_STREAM, 0)));
        check(refused(socket(AF_UNIX, SOCK_STREAM, 0)));
        check(refused(fork()));
        char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
        check(refused(execv("/bin/true", argv)));
        check(refused(kill(parent, 0)));
        check(fcntl(inherited, F_GETFD) < 0 && errno == EBADF);
        check(prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0) == 1);
        bool ran = false;
        std::thread([&ran] { ran = true; }).join();
        check(ran);
        found += '\n';
        _exit(write(fds[1], found.data(), found.size()) == static_cast<ssize_t>(found.size()) ? 0
                                                                                              : 3);
    }
    close(fds[1]);
    close(inherited);
    std::string found;
    char buffer[64];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        found.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return found;
}

TEST(ProcessConfinement, OnlyMemoryThreadsAndTheKeptDescriptorRemain) {
    // open, openat, two sockets, fork, exec, a signal to the parent, the inherited descriptor,
    // no new privileges, a thread.
    EXPECT_EQ(RunConfinedChild(), "++++++++++\n");
}

} // namespace
