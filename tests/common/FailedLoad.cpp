/*
 * Damages a record one byte at a time, trying four replacement values at each position, so a
 * record of n bytes gives at most 4n copies.
 */
#include "FailedLoad.h"

namespace vzxtest {

std::vector<Bytes> CorruptedCopies(const Bytes& golden) {
    std::vector<Bytes> copies;
    copies.reserve(golden.size() * 4);
    for (size_t i = 0; i < golden.size(); ++i) {
        const unsigned char b = golden[i];
        for (unsigned char replacement :
             {static_cast<unsigned char>(0x00), static_cast<unsigned char>(0xFF),
              static_cast<unsigned char>(~b), static_cast<unsigned char>(b + 1)}) {
            // A 0x00 or 0xFF byte equals one of the replacements, and that copy would be the
            // intact record.
            if (replacement == b)
                continue;
            copies.push_back(golden);
            copies.back()[i] = replacement;
        }
    }
    return copies;
}

} // namespace vzxtest
