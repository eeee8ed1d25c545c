// Feeds arbitrary bytes to the page's item list, which builds every item and shape kind by its
// stored type (the first byte picks the schema); a loaded list is stored again.
#include "FuzzSupport.h"

#include "platform/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vzxfuzz::EnsureApplication();
    vzxfuzz::FuzzDoc doc;
    const int schema = vzxfuzz::LoadItemList(doc, data, size);
    if (schema == 0)
        return 0;
    try {
        CMemFile out;
        CArchive back(&out, CArchive::store);
        doc.m_pageSet.m_list.Store(back, schema);
        back.Close();
    } catch (const CException&) {
    }
    return 0;
}
