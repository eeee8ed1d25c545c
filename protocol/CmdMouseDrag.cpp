#include "protocol/CmdMouseDrag.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "platform/Archive.h"
#include "platform/Exception.h"
#include "protocol/CommandChecks.h"
#include "protocol/CommandTypes.h"

CCmdMouseDrag::CCmdMouseDrag() {
    m_nType = cmdMouseDrag;
}

CCmdMouseDrag::CCmdMouseDrag(const CPointList& points) : m_points(points) {
    m_nType = cmdMouseDrag;
}

void CCmdMouseDrag::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badClass);
    if (static_cast<ULONGLONG>(count) > ar.RemainingBytes() / (2 * sizeof(int)))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    CPointList points;
    for (int i = 0; i < count; ++i) {
        int x = 0;
        int y = 0;
        ar >> x >> y;
        commandchecks::CheckPoint(x, y);
        points.Add(x, y);
    }
    m_points = std::move(points);
}

void CCmdMouseDrag::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    m_points.Store(ar);
}

int CCmdMouseDrag::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetBoardPageSet())
        pageSet->ReplayDrag(m_points);
    return 1;
}

CCmdDoubleClick::CCmdDoubleClick(int x, int y) : CCmdPoint(cmdDoubleClick, x, y) {}

int CCmdDoubleClick::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetBoardPageSet())
        pageSet->OnDoubleClick(m_nX, m_nY);
    return 1;
}
