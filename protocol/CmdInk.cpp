#include "protocol/CmdInk.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "objects/ink/InkStroke.h"
#include "platform/Archive.h"
#include "platform/Exception.h"
#include "protocol/CommandChecks.h"
#include "protocol/CommandTypes.h"

namespace {

std::unique_ptr<CInkStroke> CopyStroke(const CInkStroke& stroke) {
    auto copy = CreateInkStroke(stroke.GetType(), stroke.GetWidth(), stroke.GetColor());
    if (copy)
        copy->GetPoints() = stroke.GetPoints();
    return copy;
}

// A received stroke of the type, loaded from its own record. Every stroke a sender builds has
// at least its first point.
std::unique_ptr<CInkStroke> LoadStroke(CArchive& ar, int type) {
    auto stroke = CreateInkStroke(type, 1, 0);
    if (!stroke)
        AfxThrowArchiveException(CArchiveException::badClass);
    stroke->Load(ar);
    if (stroke->GetPoints().GetCount() == 0)
        AfxThrowArchiveException(CArchiveException::badClass);
    return stroke;
}

} // namespace

CCmdInkStroke::CCmdInkStroke() {
    m_nType = cmdInkStroke;
}

CCmdInkStroke::CCmdInkStroke(int type, int width, COLORREF color, const CInkStroke& stroke)
    : m_nStrokeType(type), m_nWidth(width), m_crColor(color), m_pStroke(CopyStroke(stroke)) {
    m_nType = cmdInkStroke;
}

CCmdInkStroke::~CCmdInkStroke() = default;

void CCmdInkStroke::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    int type = 0;
    int width = 0;
    COLORREF color = 0;
    ar >> type >> width >> color;
    if (width < 0 || width > kMaxInkWidth)
        AfxThrowArchiveException(CArchiveException::badClass);
    commandchecks::CheckColor(color);
    auto stroke = LoadStroke(ar, type);
    m_nStrokeType = type;
    m_nWidth = width;
    m_crColor = color;
    m_pStroke = std::move(stroke);
}

void CCmdInkStroke::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nStrokeType << m_nWidth << m_crColor;
    if (m_pStroke)
        m_pStroke->Store(ar);
}

int CCmdInkStroke::Execute(CVornaZxCtrl* ctrl) {
    CPageSet* pageSet = ctrl->GetActivePageSet();
    if (pageSet && m_pStroke)
        pageSet->AddInkStroke(std::move(m_pStroke));
    return 1;
}

CCmdInkErase::CCmdInkErase(const CRect& eraser) : m_rcEraser(eraser) {
    m_nType = cmdInkErase;
}

void CCmdInkErase::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    const CRect eraser = commandchecks::ReadRect(ar);
    if (eraser.right < eraser.left || eraser.bottom < eraser.top ||
        !IsInkPointInBounds(eraser.left, eraser.top) ||
        !IsInkPointInBounds(eraser.right, eraser.bottom))
        AfxThrowArchiveException(CArchiveException::badClass);
    m_rcEraser = eraser;
}

void CCmdInkErase::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    commandchecks::WriteRect(ar, m_rcEraser);
}

int CCmdInkErase::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetActivePageSet())
        pageSet->EraseInk(m_rcEraser);
    return 1;
}

CCmdInkBegin::CCmdInkBegin() {
    m_nType = cmdInkBegin;
}

CCmdInkBegin::CCmdInkBegin(const CInkStroke& stroke) : m_pStroke(CopyStroke(stroke)) {
    m_nType = cmdInkBegin;
}

CCmdInkBegin::~CCmdInkBegin() = default;

void CCmdInkBegin::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    int type = 0;
    ar >> type;
    m_pStroke = LoadStroke(ar, type);
}

void CCmdInkBegin::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << (m_pStroke ? m_pStroke->GetType() : 0);
    if (m_pStroke)
        m_pStroke->Store(ar);
}

int CCmdInkBegin::Execute(CVornaZxCtrl* ctrl) {
    if (m_pStroke)
        ctrl->SetRemoteStroke(std::move(m_pStroke));
    return 1;
}

CCmdInkPoint::CCmdInkPoint(int x, int y) : CCmdPoint(cmdInkPoint, x, y) {}

void CCmdInkPoint::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CCmdPoint::Load(ar, ctrl);
    if (!IsInkPointInBounds(m_nX, m_nY))
        AfxThrowArchiveException(CArchiveException::badClass);
}

int CCmdInkPoint::Execute(CVornaZxCtrl* ctrl) {
    ctrl->AddRemoteStrokePoint(m_nX, m_nY);
    return 1;
}

CCmdInkEnd::CCmdInkEnd() {
    m_nType = cmdInkEnd;
}

int CCmdInkEnd::Execute(CVornaZxCtrl* ctrl) {
    ctrl->EndRemoteStroke();
    return 1;
}
