// The twin host's report of a crash: a fatal signal prints the stack of the thread that took
// it to stderr, as module and offset pairs that addr2line turns into functions, before the
// program ends as the signal ends it. A random session keeps the end of a crashed script's
// stderr in its report, so a rare crash can be traced from that report alone.
#pragma once

void InstallCrashReport();
