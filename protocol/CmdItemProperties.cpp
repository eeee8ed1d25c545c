#include "protocol/CmdItemProperties.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "platform/Archive.h"
#include "platform/Exception.h"
#include "protocol/CommandTypes.h"

CCmdItemProperties::CCmdItemProperties(int wrap, const CString& caption)
    : m_nWrap(wrap), m_strCaption(caption) {
    m_nType = cmdItemProperties;
}

void CCmdItemProperties::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    int wrap = 0;
    CString caption;
    ar >> wrap;
    ar.ReadString(caption, kMaxCaptionLength);
    if (wrap < 0 || wrap > kWrapInline)
        AfxThrowArchiveException(CArchiveException::badClass);
    m_nWrap = wrap;
    m_strCaption = caption;
}

void CCmdItemProperties::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nWrap << m_strCaption;
}

int CCmdItemProperties::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetBoardPageSet())
        pageSet->SetItemProperties(static_cast<BYTE>(m_nWrap), m_strCaption);
    return 1;
}
