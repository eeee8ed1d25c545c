#include "platform/ProcessConfinement.h"

#include <QtGlobal>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <vector>

namespace {

#if defined(__x86_64__)

// The system calls that reach beyond the process's own memory and its kept descriptor.
constexpr long kDenied[] = {
    // Files: opening, creating, changing the file system.
    SYS_open, SYS_openat, SYS_openat2, SYS_creat, SYS_open_by_handle_at, SYS_name_to_handle_at,
    SYS_unlink, SYS_unlinkat, SYS_rename, SYS_renameat, SYS_renameat2, SYS_mkdir, SYS_mkdirat,
    SYS_rmdir, SYS_link, SYS_linkat, SYS_symlink, SYS_symlinkat, SYS_chmod, SYS_fchmodat, SYS_chown,
    SYS_fchownat, SYS_lchown, SYS_truncate, SYS_mknod, SYS_mknodat, SYS_mount, SYS_umount2,
    SYS_chroot, SYS_pivot_root, SYS_io_uring_setup, SYS_io_uring_enter, SYS_io_uring_register,
    // Network.
    SYS_socket, SYS_socketpair, SYS_connect, SYS_bind, SYS_listen, SYS_accept, SYS_accept4,
    // Programs and processes (clone is allowed for threads below).
    SYS_execve, SYS_execveat, SYS_fork, SYS_vfork,
    // Other processes.
    SYS_kill, SYS_tkill, SYS_ptrace, SYS_process_vm_readv, SYS_process_vm_writev, SYS_pidfd_open,
    SYS_pidfd_send_signal, SYS_pidfd_getfd,
    // The kernel's other doors.
    SYS_bpf, SYS_perf_event_open, SYS_userfaultfd, SYS_keyctl, SYS_add_key, SYS_request_key};

constexpr unsigned kDeny = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);

sock_filter Statement(unsigned short code, unsigned k) {
    return BPF_STMT(code, k);
}

sock_filter Jump(unsigned short code, unsigned k, unsigned char yes, unsigned char no) {
    return BPF_JUMP(code, k, yes, no);
}

constexpr unsigned Low32(std::size_t offset) {
    return static_cast<unsigned>(offset);
}

std::vector<sock_filter> BuildFilter(pid_t self) {
    std::vector<sock_filter> f;
    // Only the x86-64 calls: other ABIs end the process.
    f.push_back(Statement(BPF_LD | BPF_W | BPF_ABS, Low32(offsetof(seccomp_data, arch))));
    f.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0));
    f.push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    f.push_back(Statement(BPF_LD | BPF_W | BPF_ABS, Low32(offsetof(seccomp_data, nr))));
    f.push_back(Jump(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1));
    f.push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    for (long nr : kDenied) {
        f.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(nr), 0, 1));
        f.push_back(Statement(BPF_RET | BPF_K, kDeny));
    }
    // clone3 hides its flags: the C library falls back to clone, whose flags can be read.
    f.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 0, 1));
    f.push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)));
    // clone only for a thread of this process.
    f.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 0, 3));
    f.push_back(Statement(BPF_LD | BPF_W | BPF_ABS, Low32(offsetof(seccomp_data, args[0]))));
    f.push_back(Jump(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 1, 0));
    f.push_back(Statement(BPF_RET | BPF_K, kDeny));
    // Signals only to this process (abort raises its own).
    f.push_back(Statement(BPF_LD | BPF_W | BPF_ABS, Low32(offsetof(seccomp_data, nr))));
    f.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, SYS_tgkill, 0, 3));
    f.push_back(Statement(BPF_LD | BPF_W | BPF_ABS, Low32(offsetof(seccomp_data, args[0]))));
    f.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(self), 1, 0));
    f.push_back(Statement(BPF_RET | BPF_K, kDeny));
    f.push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return f;
}

bool InstallFilter() {
    std::vector<sock_filter> filter = BuildFilter(getpid());
    sock_fprog program{};
    program.len = static_cast<unsigned short>(filter.size());
    program.filter = filter.data();
    return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

#else

bool InstallFilter() {
    return false;
}

#endif

bool CloseOthers(int keep) {
    constexpr unsigned kFirst = STDERR_FILENO + 1;
    const unsigned kept = static_cast<unsigned>(keep);
    if (keep < static_cast<int>(kFirst))
        return close_range(kFirst, UINT_MAX, 0) == 0;
    return (kept == kFirst || close_range(kFirst, kept - 1, 0) == 0) &&
           (kept == UINT_MAX || close_range(kept + 1, UINT_MAX, 0) == 0);
}

} // namespace

bool ConfineProcess(int keep) {
    if (!CloseOthers(keep) || prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    // Where filters cannot be installed (another architecture, a kernel without seccomp, a
    // process run under valgrind), the process goes on with its descriptors closed and no way
    // to gain privileges.
    if (!InstallFilter())
        qWarning("VornaZx: the parser process runs without its system call filter");
    return true;
}
