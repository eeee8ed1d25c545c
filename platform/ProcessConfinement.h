// Confinement of a child process that works on hostile input (the Word parser): once its
// input is in memory it needs nothing but its memory and the descriptor it writes to.
#pragma once

// Closes every descriptor above standard error but keep, forbids gaining privileges (no new
// privileges), and installs a seccomp filter under which opening or creating files, changing
// the file system, sockets, starting programs or processes (threads stay allowed), and
// signalling or tracing other processes fail with EPERM. FALSE when a step could not be taken
// (the filter needs x86-64 Linux); the process should then not go on with the input.
bool ConfineProcess(int keep);
