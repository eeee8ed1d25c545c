#include "protocol/CmdSelect.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "platform/Archive.h"
#include "protocol/CommandChecks.h"
#include "protocol/CommandTypes.h"

CCmdSelectRect::CCmdSelectRect(const CRect& rect) : m_rect(rect) {
    m_nType = cmdSelectRect;
}

void CCmdSelectRect::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    m_rect = commandchecks::ReadRect(ar);
}

void CCmdSelectRect::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    commandchecks::WriteRect(ar, m_rect);
}

int CCmdSelectRect::Execute(CVornaZxCtrl* ctrl) {
    CPageSet* pageSet = ctrl->GetBoardPageSet();
    if (!pageSet)
        return 1;
    pageSet->SelectBoxItems(m_rect);
    ctrl->ReactivateFrame();
    return 1;
}

CCmdSelectItem::CCmdSelectItem() {
    m_nType = cmdSelectItem;
}

void CCmdSelectItem::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    CString id;
    ar.ReadString(id, kMaxIdLength);
    m_strId = id;
}

void CCmdSelectItem::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_strId;
}

int CCmdSelectItem::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetBoardPageSet())
        pageSet->SelectItemById(m_strId);
    return 1;
}
