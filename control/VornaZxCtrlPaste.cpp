// The paste target of an own-format text paste: both sides remember where the paste starts,
// so that the pictures the paste inserted can be given the sender's picture files afterwards.
#include "control/VornaZxCtrl.h"

#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "frame/IkoMain.h"
#include "protocol/CmdPasteStart.h"
#include "protocol/CommandQueue.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/elements/PictureElement.h"

void CVornaZxCtrl::SetPasteTarget(CTextBlock* block) {
    m_pPasteFrame = GetActiveFrame();
    m_strPasteTarget = block ? block->GetName() : CString();
    m_posPasteStart = block ? block->GetCaret() : CTextPosition();
    if (!CanSend())
        return;
    m_pQueue->Append(new CCmdPasteStart);
    emit Message();
}

CElementBlock* CVornaZxCtrl::GetPasteElements() {
    CIkoMain* frame = m_pPasteFrame;
    if (!frame || frame != GetActiveFrame() || m_strPasteTarget.IsEmpty())
        return nullptr;
    CPageSet* pageSet = frame->GetActivePageSet();
    CTextBlock* target = pageSet ? pageSet->GetActiveTextBlock() : nullptr;
    if (!target || target->GetName() != m_strPasteTarget)
        return nullptr;
    return target->FindBlock(m_posPasteStart);
}

void CVornaZxCtrl::SendPastedPictures() {
    CElementBlock* elements = GetPasteElements();
    CIkoDoc* document = GetActiveFrame() ? GetActiveFrame()->GetDocument() : nullptr;
    if (!CanSend() || !elements || !document)
        return;
    CTextBlock* target = document->GetPageSet()->GetActiveTextBlock();
    const int end = std::min(target->GetCaret().m_nIndex, elements->GetCount());
    for (int i = std::max(m_posPasteStart.m_nIndex, 0); i < end; ++i) {
        CInlineElement* element = elements->GetElement(i);
        if (element->GetKind() != kElemPicture)
            continue;
        m_pQueue->Append(new CCmdPastePicture(i, static_cast<CPictureElement*>(element),
                                              document->GetImageStore()));
        emit Message();
    }
}
