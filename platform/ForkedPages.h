// The pages of a process that has forked: the fork leaves every page the two share
// write-protected in the parent as well, and each page the parent writes afterwards costs a trap
// into the kernel, even once the child has ended. After a Word import that is thousands of
// traps, and on a virtual machine each costs about as much as the import does per page.
#pragma once

#include <cstddef>

// Makes the program's heap writable again in one call, once every child forked from it has
// ended (Linux 5.14 and later; elsewhere, or for a heap larger than maxBytes, it does nothing).
// The heap's contents and size stay as they are. TRUE when the heap was taken back.
bool TakeBackHeapPages(std::size_t maxBytes);
