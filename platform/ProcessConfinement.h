// Confinement of a child process that works on hostile input (the Word parser): once its
// input is in memory it needs nothing but its memory and the descriptor it writes to.
#pragma once

// Closes every descriptor above standard error but keep, forbids gaining privileges (no new
// privileges), and installs a seccomp filter under which opening or creating files, changing
// the file system, sockets, starting programs or processes (threads stay allowed), and
// signalling or tracing other processes fail with EPERM (x86-64 Linux; elsewhere, or where the
// kernel refuses the filter, the process goes on without it). FALSE when the descriptors could
// not be closed or privileges not given up; the process should then not go on with the input.
bool ConfineProcess(int keep);
