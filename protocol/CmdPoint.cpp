#include "protocol/CmdPoint.h"

#include "platform/Archive.h"
#include "protocol/CommandChecks.h"

CCmdPoint::CCmdPoint(WORD type, int x, int y) : m_nX(x), m_nY(y) {
    m_nType = type;
}

void CCmdPoint::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    int x = 0;
    int y = 0;
    ar >> x >> y;
    commandchecks::CheckPoint(x, y);
    m_nX = x;
    m_nY = y;
}

void CCmdPoint::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nX << m_nY;
}
