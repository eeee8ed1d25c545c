// Feeds arbitrary bytes to the loading of an image-store entry, as received from the peer: it
// must load or raise the archive exception, never crash nor write outside the private folder.
#include "FuzzSupport.h"

#include "objects/pictures/ImageStore.h"
#include "platform/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vzxfuzz::EnsureApplication();
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    CImageStoreEntry entry;
    try {
        entry.Load(ar, 1);
        const CString path = entry.GetTempFilePath();
        if (path.Find(PrivateTempFolder() + u"/Iko") != 0)
            std::abort();
    } catch (const CException&) {
    }
    return 0;
}
