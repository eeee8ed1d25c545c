// Feeds arbitrary bytes to the page's item list, which builds every item and shape kind by its
// stored type (the first byte picks the schema); a loaded list is stored again.
#include "FuzzSupport.h"

#include "platform/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    vzxfuzz::EnsureApplication();
    vzxfuzz::FuzzDoc doc;
    CItemList& list = doc.m_pageSet.m_list;
    const int schema = data[0] % 3 + 1;
    try {
        CMemFile file(data + 1, size - 1);
        CArchive ar(&file, CArchive::load);
        list.Load(ar, schema);
        CMemFile out;
        CArchive back(&out, CArchive::store);
        list.Store(back, schema);
        back.Close();
    } catch (const CException&) {
    }
    return 0;
}
