// Feeds arbitrary bytes to the loading of a picture item (the first byte picks the schema) and
// of its geometry record, as a peer or the clipboard could send them: each must load or raise
// an exception of the archive or file classes, never crash.
#include "FuzzSupport.h"

#include "documents/document/IkoDoc.h"
#include "objects/pictures/ImageItem.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vzxfuzz::EnsureApplication();
    if (size < 1)
        return 0;
    CIkoDoc doc;
    CImageItem item(&doc, nullptr, CString(), CString());
    CMemFile file(data + 1, size - 1);
    CArchive ar(&file, CArchive::load);
    try {
        if (data[0] == 0)
            item.LoadGeometry(ar);
        else
            item.Load(ar, data[0] % 3 + 1);
        item.GetNaturalSize();
    } catch (const CException&) {
    }
    return 0;
}
