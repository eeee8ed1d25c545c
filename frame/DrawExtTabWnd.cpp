#include "frame/DrawExtTabWnd.h"

#include "frame/DrawExtStyle.h"

#include <algorithm>

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kTabPadding = 12;
constexpr COLORREF kTabEdge = 0x808080;

} // namespace

CDrawExtTabWnd::CDrawExtTabWnd(QWidget* parent) : QWidget(parent) {}

BOOL CDrawExtTabWnd::Create(int style, const CRect& rect, QWidget* parent, UINT id, int location,
                            BOOL closeButton) {
    if (!parent)
        return FALSE;
    setParent(parent);
    m_nStyle = style;
    m_nId = id;
    m_nLocation = location == LOCATION_TOP ? LOCATION_TOP : LOCATION_BOTTOM;
    m_bCloseButton = closeButton;
    setObjectName(QString::number(id));
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    show();
    return TRUE;
}

void CDrawExtTabWnd::AddTab(QWidget* window, const QString& label, int image, BOOL detachable) {
    if (!window)
        return;
    window->setParent(this);
    m_tabs.push_back({window, label, image, detachable, kStylePale});
    if (m_nActive < 0) {
        m_nActive = 0;
        m_tabs.front().color = kStyleBlue;
    }
    LayOutWindows();
    update();
}

QString CDrawExtTabWnd::GetTabLabel(int tab) const {
    return tab >= 0 && tab < GetTabsNum() ? m_tabs[static_cast<size_t>(tab)].label : QString();
}

QWidget* CDrawExtTabWnd::GetTabWnd(int tab) const {
    return tab >= 0 && tab < GetTabsNum() ? m_tabs[static_cast<size_t>(tab)].window : nullptr;
}

void CDrawExtTabWnd::SetTabBkColor(int tab, COLORREF color) {
    if (tab < 0 || tab >= GetTabsNum())
        return;
    m_tabs[static_cast<size_t>(tab)].color = color;
    update();
}

COLORREF CDrawExtTabWnd::GetTabBkColor(int tab) const {
    return tab >= 0 && tab < GetTabsNum() ? m_tabs[static_cast<size_t>(tab)].color : 0;
}

BOOL CDrawExtTabWnd::SetActiveTab(int tab) {
    if (tab < 0 || tab >= GetTabsNum())
        return FALSE;
    if (m_nActive >= 0)
        m_tabs[static_cast<size_t>(m_nActive)].color = kStylePale;
    m_tabs[static_cast<size_t>(tab)].color = kStyleBlue;
    m_nActive = tab;
    LayOutWindows();
    update();
    return TRUE;
}

CRect CDrawExtTabWnd::GetStripRect() const {
    const int strip = std::min(kStripHeight, height());
    if (m_nLocation == LOCATION_TOP)
        return {0, 0, width(), strip};
    return {0, height() - strip, width(), height()};
}

CRect CDrawExtTabWnd::GetTabRect(int tab) const {
    if (tab < 0 || tab >= GetTabsNum())
        return {};
    const QFontMetrics metrics(font());
    const CRect strip = GetStripRect();
    int left = 2;
    for (int i = 0;; ++i) {
        const int w =
            metrics.horizontalAdvance(m_tabs[static_cast<size_t>(i)].label) + 2 * kTabPadding;
        if (i == tab) {
            // The tab touches the window area and keeps two pixels of strip on the far side.
            if (m_nLocation == LOCATION_TOP)
                return {left, strip.top + 2, left + w, strip.bottom};
            return {left, strip.top, left + w, strip.bottom - 2};
        }
        left += w;
    }
}

CRect CDrawExtTabWnd::GetWndArea() const {
    const CRect strip = GetStripRect();
    if (m_nLocation == LOCATION_TOP)
        return {0, strip.bottom, width(), height()};
    return {0, 0, width(), strip.top};
}

void CDrawExtTabWnd::LayOutWindows() {
    const CRect area = GetWndArea();
    for (int i = 0; i < GetTabsNum(); ++i) {
        QWidget* window = m_tabs[static_cast<size_t>(i)].window;
        window->setGeometry(area.left, area.top, area.Width(), std::max(0, area.Height()));
        window->setVisible(i == m_nActive);
    }
}

void CDrawExtTabWnd::resizeEvent(QResizeEvent*) {
    LayOutWindows();
}

void CDrawExtTabWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const CRect strip = GetStripRect();
    const QRect band(strip.left, strip.top, strip.Width(), strip.Height());
    // Location top: style blue at the top to style pale at the bottom; bottom: the reverse.
    QLinearGradient gradient(0, band.top(), 0, band.bottom() + 1);
    const bool top = m_nLocation == LOCATION_TOP;
    gradient.setColorAt(0.0, top ? StyleBlue() : StylePale());
    gradient.setColorAt(1.0, top ? StylePale() : StyleBlue());
    painter.fillRect(band, gradient);
    for (int i = 0; i < GetTabsNum(); ++i) {
        const CRect r = GetTabRect(i);
        const QRect tab(r.left, r.top, r.Width(), r.Height());
        painter.fillRect(tab, ToQColor(m_tabs[static_cast<size_t>(i)].color));
        painter.setPen(ToQColor(kTabEdge));
        painter.drawRect(tab.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawText(tab, Qt::AlignCenter, m_tabs[static_cast<size_t>(i)].label);
    }
}

void CDrawExtTabWnd::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    for (int i = 0; i < GetTabsNum(); ++i) {
        if (GetTabRect(i).PtInRect(CPoint(p.x(), p.y()))) {
            if (i != m_nActive)
                SetActiveTab(i);
            return;
        }
    }
}
