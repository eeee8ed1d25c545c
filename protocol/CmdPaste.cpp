#include "protocol/CmdPaste.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/ContentLimits.h"
#include "documents/pageset/WordPageSet.h"
#include "platform/Archive.h"
#include "protocol/CommandTypes.h"
#include "protocol/PackedFile.h"

#include <QtGlobal>

CCmdPaste::CCmdPaste() : CCmdPaste(0, nullptr, 0) {}

CCmdPaste::CCmdPaste(int format, const BYTE* data, int length)
    : CCmdPaste(format, data, length, CString(), CString(), CSize()) {}

CCmdPaste::CCmdPaste(int format, const BYTE* data, int length, const CString& pageSetName,
                     const CString& copyId, CSize offset)
    : m_nFormat(format), m_strPageSetName(pageSetName), m_strCopyId(copyId), m_szOffset(offset) {
    m_nType = cmdPaste;
    if (data && length > 0)
        m_data.assign(data, data + length);
}

void CCmdPaste::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    int format = 0;
    ar >> format;
    std::vector<BYTE> data;
    DWORD announced = 0;
    if (!ReadPackedBuffer(ar, data, &announced, MaxBytes(format)))
        data.clear();
    CString name;
    CString copyId;
    CSize offset;
    ar >> name >> copyId >> offset.cx >> offset.cy;
    m_nFormat = format;
    m_data = std::move(data);
    m_bTooLarge = announced > MaxBytes(format);
    m_strPageSetName = name;
    m_strCopyId = copyId;
    m_szOffset = offset;
}

void CCmdPaste::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nFormat;
    WritePackedBuffer(ar, m_data.data(), static_cast<DWORD>(m_data.size()));
    ar << m_strPageSetName << m_strCopyId << m_szOffset.cx << m_szOffset.cy;
}

// Plain text: its characters (two bytes each in UTF-16, at most two in code page 936) and the
// zero; the other forms as large as a document file.
DWORD CCmdPaste::MaxBytes(int format) {
    switch (format) {
    case formatUnicodeText:
    case formatAnsiText:
        return 2 * (kMaxContentChars + 1);
    default:
        return static_cast<DWORD>(kMaxDocumentFileBytes);
    }
}

int CCmdPaste::Execute(CVornaZxCtrl* ctrl) {
    if (m_bTooLarge) {
        ctrl->ShowMessage(kTooMuchToPasteMessage);
        return 1;
    }
    auto* pageSet = dynamic_cast<CWordPageSet*>(ctrl->GetBoardPageSet());
    if (!pageSet || m_data.empty())
        return 1;
    const BYTE* data = m_data.data();
    const int length = static_cast<int>(m_data.size());
    switch (m_nFormat) {
    case formatBlock: {
        // The sender's name, last copy id and offset first, so the block lands as it did there.
        pageSet->SetPageSetName(m_strPageSetName);
        CPageAttributes* attributes = pageSet->GetPageAttributes();
        attributes->m_strLastCopyId = m_strCopyId;
        attributes->m_szPasteOffset = m_szOffset;
        // The sender lays its page out from the start after its paste, and the items' places
        // that follow move only the text that they change: the same layout here, or the text
        // stays where earlier layouts left it while the sender's moves.
        if (pageSet->PasteBlockData(data, length))
            pageSet->Relayout();
        break;
    }
    case formatUnit:
        pageSet->PasteUnitData(data, length);
        break;
    case formatText:
        pageSet->PasteTextNativeData(data, length);
        break;
    case formatRtf:
        pageSet->PasteRtfData(data, length);
        break;
    case formatUnicodeText:
        pageSet->PasteUnicodeTextData(data, length);
        break;
    case formatAnsiText:
        pageSet->PasteAnsiTextData(data, length);
        break;
    default:
        break;
    }
    return 1;
}
