#include "protocol/CmdPasteStart.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/PageWnd.h"
#include "objects/pictures/ImageStore.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "protocol/CommandTypes.h"
#include "richtext/elements/PictureElement.h"

#include <QtGlobal>

namespace {

// The common header before a payload: type, tick and four reserved words.
constexpr int kHeaderBytes = 22;

} // namespace

CCmdPasteStart::CCmdPasteStart() {
    m_nType = cmdPasteStart;
}

int CCmdPasteStart::Execute(CVornaZxCtrl* ctrl) {
    CPageSet* pageSet = ctrl->GetBoardPageSet();
    ctrl->SetPasteTarget(pageSet ? pageSet->GetActiveTextBlock() : nullptr);
    return 1;
}

CCmdPastePicture::CCmdPastePicture() {
    m_nType = cmdPastePicture;
}

CCmdPastePicture::CCmdPastePicture(int index, const CPictureElement* element,
                                   const CImageStore* store)
    : m_nIndex(index), m_strName(element->GetImageId()) {
    m_nType = cmdPastePicture;
    CImageStoreEntry* entry = store->FindEntry(m_strName);
    if (!entry)
        return;
    try {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        entry->Store(ar, 3);
        ar.Close();
        m_entry.assign(file.GetBuffer(), file.GetBuffer() + file.GetLength());
    } catch (const CException&) {
        // Without its picture file the receiver keeps the picture it pasted.
        m_entry.clear();
    }
}

void CCmdPastePicture::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    // The sender's tick, as every received command carries it.
    CPeerCommand::Load(ar, ctrl);
    LoadPayload(ar);
}

void CCmdPastePicture::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nIndex << m_strName;
    for (BYTE b : m_entry)
        ar << b;
}

int CCmdPastePicture::Execute(CVornaZxCtrl* ctrl) {
    CIkoDoc* document = ctrl->GetActiveDocument();
    CElementBlock* elements = ctrl->GetPasteElements();
    if (!document || !elements || GetPayloadSize() < kHeaderBytes) {
        FreePayload();
        return 1;
    }
    try {
        CMemFile file(GetPayload() + kHeaderBytes,
                      static_cast<size_t>(GetPayloadSize() - kHeaderBytes));
        CArchive ar(&file, CArchive::load);
        int index = 0;
        CString name;
        ar >> index >> name;
        if (index < 0 || index >= elements->GetCount() ||
            elements->GetElement(index)->GetKind() != kElemPicture ||
            !CImageStoreEntry::IsSafeId(name))
            AfxThrowArchiveException(CArchiveException::badIndex);
        auto* picture = static_cast<CPictureElement*>(elements->GetElement(index));
        CImageStore* store = document->GetImageStore();
        // A picture this side already holds under the sender's name (pasted where it stands,
        // or taken over by an earlier picture of the same paste) is the sender's: reloading it
        // would delete the file that the pictures already showing it, and this side's own copy
        // on the clipboard, read.
        if (!store->FindEntry(name)) {
            CImageStoreEntry* entry = store->FindEntry(picture->GetImageId());
            if (!entry)
                AfxThrowArchiveException(CArchiveException::badIndex);
            CImageStoreEntry received;
            received.Load(ar, 3);
            entry->DeleteTempFile();
            entry->TakeOver(received);
        }
        picture->SetImageId(name);
    } catch (const CException&) {
        qWarning("VornaZx: a pasted picture does not match the pasted text; it is left as it is");
    }
    FreePayload();
    if (CPageWnd* wnd = ctrl->GetActivePageWnd())
        wnd->Refresh();
    return 1;
}
