#include "protocol/CmdItemStyle.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "platform/Archive.h"
#include "platform/Exception.h"
#include "protocol/CommandChecks.h"
#include "protocol/CommandTypes.h"

CCmdLineColor::CCmdLineColor(COLORREF color) : m_crColor(color) {
    m_nType = cmdLineColor;
}

void CCmdLineColor::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    COLORREF color = 0;
    ar >> color;
    commandchecks::CheckColor(color);
    m_crColor = color;
}

void CCmdLineColor::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_crColor;
}

int CCmdLineColor::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetBoardPageSet())
        pageSet->ApplyLineColor(m_crColor);
    return 1;
}

CCmdFillStyle::CCmdFillStyle(WORD fillCode, COLORREF color)
    : m_nFillCode(fillCode), m_crColor(color) {
    m_nType = cmdFillStyle;
}

void CCmdFillStyle::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    WORD code = 0;
    COLORREF color = 0;
    ar >> code >> color;
    if (code > 5 && code != 1000 && code != 1001)
        AfxThrowArchiveException(CArchiveException::badClass);
    commandchecks::CheckColor(color);
    m_nFillCode = code;
    m_crColor = color;
}

void CCmdFillStyle::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nFillCode << m_crColor;
}

int CCmdFillStyle::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetBoardPageSet())
        pageSet->ApplyFillFormat(m_nFillCode, m_crColor);
    return 1;
}
