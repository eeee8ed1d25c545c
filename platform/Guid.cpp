#include "platform/Guid.h"

#include <uuid/uuid.h>

#include <atomic>

// One random UUID per process stands for the process; every text is the name-based (SHA-1) UUID
// of that UUID and a running count. The texts are as unique as random ones, without reseeding
// the random generator for each: a random UUID costs about 9,000 instructions, and loading a
// page of items makes one for every item, text block and paragraph mark before their stored
// names replace them.
CString NewGuidText() {
    struct Namespace {
        uuid_t id;
    };
    static const Namespace process = [] {
        Namespace made{};
        uuid_generate_random(made.id);
        return made;
    }();
    static std::atomic<unsigned long long> count{0};
    const unsigned long long number = count.fetch_add(1, std::memory_order_relaxed);
    uuid_t id;
    uuid_generate_sha1(id, process.id, reinterpret_cast<const char*>(&number), sizeof number);
    char text[37];
    uuid_unparse_lower(id, text);
    return CString(text);
}
