#include "platform/ForkedPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace {

// Where the heap begins: the 47th field of the process's status line, counted after the
// command name's closing parenthesis (the name itself may hold spaces); 0 when unknown.
std::uintptr_t HeapStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line))
        return 0;
    const size_t name = line.rfind(')');
    if (name == std::string::npos)
        return 0;
    size_t at = name + 1;
    // Fields 3 to 47: field 3 is the first after the name.
    for (int field = 3; field < 47; ++field) {
        at = line.find(' ', at + 1);
        if (at == std::string::npos)
            return 0;
    }
    try {
        return static_cast<std::uintptr_t>(std::stoull(line.substr(at + 1)));
    } catch (...) {
        return 0;
    }
}

} // namespace

bool TakeBackHeapPages(std::size_t maxBytes) {
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = HeapStart() & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (start == 0 || end <= start || end - start > maxBytes)
        return false;
    return madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) == 0;
#else
    (void)maxBytes;
    return false;
#endif
}
