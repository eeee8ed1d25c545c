// Feeds arbitrary bytes to the Word import as the records its parser process writes (which a
// document that took over that process could make anything), into a new board page.
#include "FuzzSupport.h"

#include "convert/ImportSink.h"
#include "convert/WordImport.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vzxfuzz::EnsureApplication();
    CWordDoc doc;
    {
        CImportSink::Session session(&doc, doc.GetWordPageSet(), CImportSink::modeFile);
        BOOL encrypted = FALSE;
        ReadWordRecords(data, size, &encrypted);
    }
    doc.FitItemsToPage();
    doc.GetWordPageSet()->Layout(TRUE);
    return 0;
}
