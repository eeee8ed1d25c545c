#include "frame/DrawExtSplitterWnd.h"

#include "frame/DrawExtStyle.h"

#include <QPainter>
#include <QSplitterHandle>

namespace {

class CStyleHandle : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), StyleBlue()); }
};

} // namespace

CDrawExtSplitterWnd::CDrawExtSplitterWnd(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
    setChildrenCollapsible(false);
    setHandleWidth(4);
}

QSplitterHandle* CDrawExtSplitterWnd::createHandle() {
    return new CStyleHandle(orientation(), this);
}

BOOL CDrawExtSplitterWnd::IsColumnShown(int column) const {
    return column >= 0 && column < kMaxColumns && m_bShown[column];
}

void CDrawExtSplitterWnd::ToggleColumn(int column) {
    if (column < 0 || column >= count() || column >= kMaxColumns)
        return;
    if (m_bShown[column])
        HideColumn(column);
    else
        ShowColumn(column);
}

// The hidden column's width is kept, so that showing it again restores the same widths.
void CDrawExtSplitterWnd::HideColumn(int column) {
    m_nSavedWidth[column] = sizes().value(column);
    widget(column)->hide();
    m_bShown[column] = 0;
}

void CDrawExtSplitterWnd::ShowColumn(int column) {
    QList<int> widths = sizes();
    const int restored = m_nSavedWidth[column];
    widget(column)->show();
    m_bShown[column] = 1;
    if (restored <= 0)
        return;
    // The shown column takes its old width back from the column next to it.
    const int neighbour = column + 1 < count() ? column + 1 : column - 1;
    if (neighbour >= 0 && neighbour < widths.size()) {
        widths[column] = restored;
        widths[neighbour] = std::max(0, widths[neighbour] - restored);
        setSizes(widths);
    }
}
