// A board page that RTF and Word documents are read into, with the readers' entry points and
// views of the result (text, element formats, items).
#pragma once

#include "../documents/BoardFixture.h"
#include "TestSupport.h"
#include "convert/ImportSink.h"
#include "objects/boxes/TableItem.h"
#include "objects/gdi/FileUtils.h"
#include "richtext/elements/CharElement.h"
#include "richtext/tables/TableModel.h"

#include <QFile>

#include <string>
#include <string_view>

namespace vzxtest {

class ImportBoard : public Board {
public:
    // The bytes as a paste at the page text's caret.
    BOOL PasteRtf(std::string_view rtf) {
        return CImportSink::ReadRtfText(&Doc(), reinterpret_cast<const BYTE*>(rtf.data()),
                                        rtf.size(), &Page());
    }
    // The bytes written to a file of that extension in the private folder and read as a file.
    BOOL ReadRtfFile(std::string_view rtf) { return ReadFile(rtf, u".rtf", false); }
    BOOL ReadWordBytes(std::string_view bytes) { return ReadFile(bytes, u".doc", true); }
    BOOL ReadWordFixture(const char* name) {
        return CImportSink::ReadWordFile(&Doc(), CString::FromUtf8(TestDataPath(name)));
    }
    BOOL ReadRtfFixture(const char* name) {
        return CImportSink::ReadRtfFile(&Doc(), CString::FromUtf8(TestDataPath(name)));
    }

    // The page text: characters, "\n" for paragraph breaks, without the end mark.
    std::u16string Text() { return Page().GetText(0, Count() - 1).Str(); }
    // The element index where the characters of text start (in the page text), or -1.
    int Find(std::u16string_view text) {
        for (int i = 0; i + static_cast<int>(text.size()) <= Count(); ++i) {
            size_t k = 0;
            while (k < text.size() && CodeAt(i + static_cast<int>(k)) == text[k])
                ++k;
            if (k == text.size())
                return i;
        }
        return -1;
    }
    // The character of a character element, 0 for other elements.
    char16_t CodeAt(int index) {
        const CInlineElement* e = At(index);
        return IsCharKind(e->GetKind())
                   ? static_cast<char16_t>(static_cast<const CCharElement*>(e)->GetCode())
                   : 0;
    }
    int ItemCount() { return Page().GetItems()->GetCount(); }
    CBoardItem* Item(int index) { return Page().GetItems()->GetAt(index); }
    CTableModel* Table(int index) {
        auto* table = dynamic_cast<CTableItem*>(Item(index));
        return table ? table->GetModel() : nullptr;
    }

private:
    BOOL ReadFile(std::string_view bytes, const char16_t* extension, bool word) {
        const CString path = MakeTempPath() + extension;
        QFile file(path.ToQString());
        if (!file.open(QIODevice::WriteOnly))
            return FALSE;
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        const BOOL read =
            word ? CImportSink::ReadWordFile(&Doc(), path) : CImportSink::ReadRtfFile(&Doc(), path);
        DeleteFileForce(path);
        return read;
    }
};

} // namespace vzxtest
