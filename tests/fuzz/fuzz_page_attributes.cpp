// Feeds arbitrary bytes to the page attributes' working form.
#include "FuzzSupport.h"

#include "objects/items/PageAttributes.h"
#include "platform/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPageAttributes attributes;
    try {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load);
        attributes.Load(ar, 2);
    } catch (const CException&) {
    }
    return 0;
}
