#include "protocol/CmdVertex.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "platform/Archive.h"
#include "platform/Exception.h"
#include "protocol/CommandTypes.h"

CCmdVertex::CCmdVertex(WORD type, const CString& id, int index) : m_strId(id), m_nIndex(index) {
    m_nType = type;
}

void CCmdVertex::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    CString id;
    int index = 0;
    ar.ReadString(id, kMaxIdLength);
    ar >> index;
    if (index < 0)
        AfxThrowArchiveException(CArchiveException::badClass);
    m_strId = id;
    m_nIndex = index;
}

void CCmdVertex::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_strId << m_nIndex;
}

int CCmdVertex::Execute(CVornaZxCtrl* ctrl) {
    CPageSet* pageSet = ctrl->GetBoardPageSet();
    if (!pageSet)
        return 1;
    const CPageSet::VertexEdit edit = m_nType == cmdInsertVertex   ? CPageSet::VertexEdit::insert
                                      : m_nType == cmdDeleteVertex ? CPageSet::VertexEdit::remove
                                                                   : CPageSet::VertexEdit::toggle;
    pageSet->EditVertex(m_strId, m_nIndex, edit);
    return 1;
}

CCmdInsertVertex::CCmdInsertVertex(const CString& id, int index)
    : CCmdVertex(cmdInsertVertex, id, index) {}

CCmdDeleteVertex::CCmdDeleteVertex(const CString& id, int index)
    : CCmdVertex(cmdDeleteVertex, id, index) {}

CCmdToggleVertex::CCmdToggleVertex(const CString& id, int index)
    : CCmdVertex(cmdToggleVertex, id, index) {}
