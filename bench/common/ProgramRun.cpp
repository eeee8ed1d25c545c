/*
 * Runs a program to its end and takes its cost from the resource usage that wait4 returns with the
 * exit status.
 */
#include "ProgramRun.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

bool RunProgram(std::vector<std::string> args, ProgramUsage* usage) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // The list must end in null; its pointers refer to args, which lives through the call.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    rusage used{};
    if (wait4(pid, &status, 0, &used) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    usage->seconds = seconds(used.ru_utime) + seconds(used.ru_stime);
    // Linux reports ru_maxrss in kilobytes.
    usage->peakMB = static_cast<double>(used.ru_maxrss) / 1024;
    return true;
}
