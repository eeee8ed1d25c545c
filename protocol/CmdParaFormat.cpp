#include "protocol/CmdParaFormat.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "platform/Archive.h"
#include "protocol/CommandChecks.h"
#include "protocol/CommandTypes.h"

CCmdByteCode::CCmdByteCode(WORD type, BYTE code) : m_nCode(code) {
    m_nType = type;
}

void CCmdByteCode::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    BYTE code = 0;
    ar >> code;
    CheckCode(code);
    m_nCode = code;
}

void CCmdByteCode::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nCode;
}

CCmdParaAlign::CCmdParaAlign(BYTE alignment) : CCmdByteCode(cmdParaAlign, alignment) {}

void CCmdParaAlign::CheckCode(BYTE code) const {
    commandchecks::CheckAlignment(code);
}

int CCmdParaAlign::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetBoardPageSet())
        pageSet->SetAlignment(m_nCode);
    return 1;
}

CCmdVertAlign::CCmdVertAlign(BYTE alignment) : CCmdByteCode(cmdVertAlign, alignment) {}

void CCmdVertAlign::CheckCode(BYTE code) const {
    commandchecks::CheckVerticalAlignment(code);
}

int CCmdVertAlign::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetBoardPageSet())
        pageSet->SetVerticalAlignment(m_nCode);
    return 1;
}

CCmdLineSpacing::CCmdLineSpacing(BYTE kind) : CCmdByteCode(cmdLineSpacing, kind) {}

void CCmdLineSpacing::CheckCode(BYTE code) const {
    commandchecks::CheckLineSpacing(code);
}

int CCmdLineSpacing::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetBoardPageSet())
        pageSet->SetLineSpacing(m_nCode);
    return 1;
}
