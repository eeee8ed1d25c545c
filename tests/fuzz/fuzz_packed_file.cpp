// Feeds arbitrary bytes to the packed-file block reader, into memory and into a file.
#include "FuzzSupport.h"

#include "objects/gdi/FileUtils.h"
#include "platform/Archive.h"
#include "protocol/PackedFile.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    try {
        CMemFile file(data + 1, size - 1);
        CArchive ar(&file, CArchive::load);
        if (data[0] % 2 == 0) {
            std::vector<BYTE> out;
            ReadPackedBuffer(ar, out);
        } else {
            const CString target = NewStagingFileName();
            ReadPackedFile(ar, target);
            DeleteFileForce(target);
        }
    } catch (const CException&) {
    }
    return 0;
}
