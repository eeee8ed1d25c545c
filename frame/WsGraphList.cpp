#include "frame/WsGraphList.h"

#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/IkoCat.h"
#include "documents/views/PageWnd.h"
#include "frame/GraphItem.h"
#include "frame/IkoMain.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/items/PageAttributes.h"
#include "platform/DC.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr COLORREF kBufferFill = 0xFEFEFE;

} // namespace

CWsGraphList::CWsGraphList(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

CIkoCat* CWsGraphList::GetCatView() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* cat = dynamic_cast<CIkoCat*>(w))
            return cat;
    }
    return nullptr;
}

CIkoMain* CWsGraphList::GetMainFrame() const {
    CIkoCat* cat = GetCatView();
    return cat ? cat->GetMainFrame() : nullptr;
}

CIkoDoc* CWsGraphList::GetDocument() const {
    CIkoMain* frame = GetMainFrame();
    return frame ? frame->GetDocument() : nullptr;
}

void CWsGraphList::ShowGroup(CGraphGroup* group) {
    m_pGroup = group;
    m_nSelected = -1;
    if (CIkoDoc* document = GetDocument()) {
        if (CPageAttributes* attributes = document->GetPageAttributes())
            attributes->CancelCreate();
    }
    RecalcScrollSize();
    viewport()->update();
}

void CWsGraphList::ResetSelection() {
    m_nSelected = -1;
    viewport()->update();
}

void CWsGraphList::Refresh() {
    viewport()->update();
}

int CWsGraphList::GetColumns(int clientWidth) const {
    if (!m_pGroup)
        return 1;
    int cw = 0;
    int ch = 0;
    m_pGroup->GetCellSize(&cw, &ch);
    return cw > 0 && cw < clientWidth ? clientWidth / cw : 1;
}

CRect CWsGraphList::GetCellRect(int index, int clientWidth) const {
    if (!m_pGroup)
        return {};
    int cw = 0;
    int ch = 0;
    m_pGroup->GetCellSize(&cw, &ch);
    const int columns = GetColumns(clientWidth);
    const int x = cw * (index % columns);
    const int y = ch * (index / columns);
    return {x, y, x + cw, y + ch};
}

int CWsGraphList::HitTestCell(const CPoint& docPoint, int clientWidth) const {
    if (!m_pGroup)
        return -1;
    for (int i = 0; i < m_pGroup->GetCount(); ++i) {
        if (GetCellRect(i, clientWidth).PtInRect(docPoint))
            return i;
    }
    return -1;
}

int CWsGraphList::GetContentHeight(int clientWidth) const {
    if (!m_pGroup)
        return 0;
    int cw = 0;
    int ch = 0;
    m_pGroup->GetCellSize(&cw, &ch);
    const int columns = GetColumns(clientWidth);
    return (m_pGroup->GetCount() + columns - 1) / columns * ch;
}

CPoint CWsGraphList::GetScrollPosition() const {
    return {0, verticalScrollBar()->value()};
}

void CWsGraphList::SetScrollSizes(const CSize& total) {
    m_szTotal = total;
    const int page = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(CGraphGroup::kCellSize);
    bar->setRange(0, std::max(0, total.cy - page));
}

void CWsGraphList::RecalcScrollSize() {
    if (!m_pGroup) {
        SetScrollSizes({1, 100});
        return;
    }
    SetScrollSizes({1, GetContentHeight(viewport()->width())});
}

void CWsGraphList::OnInitialUpdate() {
    SetScrollSizes({1, 100});
}

// Twice: the first pass can add or remove the scroll bar, which changes the client width.
void CWsGraphList::OnSize(int, int) {
    if (!GetCatView())
        return;
    RecalcScrollSize();
    RecalcScrollSize();
}

// Only the side that holds the operating right edits its page: there the click drops a
// pending placement and the item selection (the peer drops its selection too) and the cell
// starts its placement; on the other side it only marks the cell.
void CWsGraphList::OnLButtonDown(UINT, CPoint point) {
    CIkoMain* frame = GetMainFrame();
    CIkoDoc* document = frame && frame->IsControlEnabled() ? GetDocument() : nullptr;
    if (document) {
        if (CPageAttributes* attributes = document->GetPageAttributes()) {
            attributes->CancelCreate();
            if (CPageSet* pageSet = document->GetPageSet())
                pageSet->DropItemSelection();
        }
        if (CPageWnd* pageWnd = document->GetPageWnd()) {
            pageWnd->HideCaret();
            pageWnd->Refresh();
        }
    }
    if (m_pGroup) {
        const CPoint scroll = GetScrollPosition();
        const int hit = HitTestCell({point.x + scroll.x, point.y + scroll.y}, viewport()->width());
        if (hit >= 0) {
            m_nSelected = hit;
            if (document)
                m_pGroup->GetAt(hit)->Activate(document);
            viewport()->update();
            return;
        }
    }
    m_nSelected = -1;
    viewport()->update();
}

void CWsGraphList::OnDraw(CDC* dc) {
    if (!m_pGroup)
        return;
    const int width = viewport()->width();
    const int height = std::max(viewport()->height(), GetContentHeight(width));
    CMemoryDC buffer(dc, width, height, kBufferFill);
    for (int i = 0; i < m_pGroup->GetCount(); ++i) {
        const CRect cell = GetCellRect(i, width);
        m_pGroup->GetAt(i)->Draw(&buffer, cell, i == m_nSelected);
    }
    dc->BitBlt(0, 0, width, height, &buffer, 0, 0, SRCCOPY);
}

void CWsGraphList::paintEvent(QPaintEvent*) {
    QImage image(viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    const CPoint scroll = GetScrollPosition();
    dc.SetViewportOrg(-scroll.x, -scroll.y);
    OnDraw(&dc);
    dc.DetachImage();
    QPainter painter(viewport());
    painter.drawImage(0, 0, image);
}

void CWsGraphList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    OnSize(viewport()->width(), viewport()->height());
}

void CWsGraphList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    OnLButtonDown(0, CPoint(p.x(), p.y()));
}

void CWsGraphList::scrollContentsBy(int, int) {
    viewport()->update();
}
