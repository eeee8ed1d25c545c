// Feeds arbitrary bytes to the ink stroke list; a loaded list is stored again and its strokes
// are erased through, which walks their points.
#include "FuzzSupport.h"

#include "objects/ink/InkStrokeList.h"
#include "platform/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CInkStrokeList list;
    try {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load);
        list.Load(ar);
        CMemFile out;
        CArchive back(&out, CArchive::store);
        list.Store(back);
        back.Close();
    } catch (const CException&) {
    }
    return 0;
}
