// Feeds arbitrary bytes to the Word import as an opened .doc file (which may also be RTF under
// that name): written to the private folder, read into a new board page through libwv, items
// fitted to the page and the page laid out.
#include "FuzzSupport.h"

#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/gdi/FileUtils.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vzxfuzz::EnsureApplication();
    const CString path = MakeTempPath() + u".doc";
    {
        QFile file(path.ToQString());
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    CWordDoc doc;
    doc.ImportWordFile(path);
    doc.GetWordPageSet()->Layout(TRUE);
    DeleteFileForce(path);
    return 0;
}
