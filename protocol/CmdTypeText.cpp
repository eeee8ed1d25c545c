#include "protocol/CmdTypeText.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "platform/Archive.h"
#include "protocol/CommandTypes.h"

CCmdTypeText::CCmdTypeText() {
    m_nType = cmdTypeText;
}

CCmdTypeText::CCmdTypeText(const CString& text) : m_strText(text) {
    m_nType = cmdTypeText;
}

void CCmdTypeText::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    CString text;
    ar >> text;
    if (text.GetLength() > kMaxLength)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_strText = text;
}

void CCmdTypeText::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_strText;
}

int CCmdTypeText::Execute(CVornaZxCtrl* ctrl) {
    CPageSet* pageSet = ctrl->GetBoardPageSet();
    if (!pageSet || !pageSet->HasActiveTextBlock())
        return 1;
    const CPageAttributes* attributes = pageSet->GetPageAttributes();
    pageSet->InsertText(m_strText, attributes->m_strLatinFace, attributes->m_strEastAsianFace,
                        attributes->m_charFormat);
    return 1;
}

BOOL CCmdTypeText::AppendTypedText(const CString& text) {
    if (m_strText.GetLength() + text.GetLength() > kMaxLength)
        return FALSE;
    m_strText += text;
    return TRUE;
}
