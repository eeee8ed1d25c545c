#include "protocol/CmdInsertChar.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "platform/Archive.h"
#include "protocol/CommandTypes.h"

CCmdCharCode::CCmdCharCode(WORD type, WORD code) : m_nCode(code) {
    m_nType = type;
}

void CCmdCharCode::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    ar >> m_nCode;
}

void CCmdCharCode::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nCode;
}

CCmdInsertChar::CCmdInsertChar(WORD code) : CCmdCharCode(cmdInsertChar, code) {}

int CCmdInsertChar::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetBoardPageSet())
        pageSet->InsertSymbolChar(m_nCode);
    return 1;
}

CCmdInsertWideChar::CCmdInsertWideChar(WORD code) : CCmdCharCode(cmdInsertWideChar, code) {}

int CCmdInsertWideChar::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetBoardPageSet())
        pageSet->InsertSpecialChar(m_nCode);
    return 1;
}
