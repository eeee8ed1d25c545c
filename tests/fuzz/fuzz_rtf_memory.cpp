// Feeds arbitrary bytes to the RTF reader as a clipboard paste at the caret of a board page
// holding some text, then lays the page out and stores it, as a paste does.
#include "FuzzSupport.h"

#include "convert/ImportSink.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vzxfuzz::EnsureApplication();
    CWordDoc doc;
    CWordPageSet* page = doc.GetWordPageSet();
    page->CTextBlock::InsertText(u"ab\ncd", page->GetCharFormat(), u"SimSun", u"Times New Roman");
    page->SetCaret(CTextPosition(2, page->GetName()));
    CImportSink::ReadRtfText(&doc, data, size, page);
    page->Reflow();
    page->Layout(TRUE);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    page->Store(ar, 2);
    ar.Close();
    return 0;
}
