// Feeds arbitrary bytes to the RTF reader as an opened .rtf file: written to the private
// folder, read into a new board page with its page setup, items fitted to the page and the
// page laid out.
#include "FuzzSupport.h"

#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/gdi/FileUtils.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vzxfuzz::EnsureApplication();
    const CString path = MakeTempPath() + u".rtf";
    {
        QFile file(path.ToQString());
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    CWordDoc doc;
    doc.ImportRtfFile(path);
    doc.GetWordPageSet()->Layout(TRUE);
    DeleteFileForce(path);
    return 0;
}
