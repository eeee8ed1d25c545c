#include "frame/DrawExtButtons.h"

#include "frame/DrawExtBars.h"
#include "frame/DrawExtStyle.h"
#include "frame/IkoMain.h"
#include "platform/DC.h"
#include "resources/ToolbarImages.h"
#include "resources/Toolbars.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>

#include <algorithm>

namespace {

constexpr int kStripWidth = 44;
constexpr int kStripHeight = 16;
constexpr int kHandleWidth = 6;

// Paints with the drawing context on an image of the widget's size, then shows the image.
template <typename Fn>
void PaintWithDC(QWidget* widget, Fn&& draw) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    CDC dc;
    dc.AttachImage(&image);
    draw(&dc);
    dc.DetachImage();
    QPainter(widget).drawImage(0, 0, image);
}

} // namespace

CToolbarMenuButton::CToolbarMenuButton(UINT id, UINT menuResource, const QString& text,
                                       Target target, UINT targetCommand, QWidget* parent)
    : QToolButton(parent), m_nId(id), m_target(std::move(target)), m_nTargetCommand(targetCommand) {
    setText(text);
    setIcon(GetToolbarIcon(id));
    setAutoRaise(true);
    // The menu only gives the button its drop-down part; it is never opened.
    auto* menu = new QMenu(this);
    for (const MenuResource& popup : GetMenuResource(menuResource)) {
        for (const MenuItemResource& item : popup.items)
            menu->addAction(QString::fromUtf16(item.text));
    }
    setMenu(menu);
    setPopupMode(QToolButton::MenuButtonPopup);
}

BOOL CToolbarMenuButton::OnClick(const QPoint& at) {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QRect arrow =
        style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
    if (!arrow.contains(at))
        return FALSE;
    if (m_target)
        m_target(m_nTargetCommand);
    return TRUE;
}

void CToolbarMenuButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnClick(event->position().toPoint())) {
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void CDrawExtColorButton::SetColor(COLORREF color) {
    if (color == m_crColor)
        return;
    m_crColor = color;
    if (parentWidget())
        parentWidget()->update();
    update();
}

void CDrawExtColorButton::SetColorEnabled(BOOL enabled) {
    m_bColorEnabled = enabled;
}

void CDrawExtColorButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(QRect(5, 16, 17, 4), ToQColor(m_bColorEnabled ? m_crColor : kStyleGrey));
}

CDrawExtPenColorButton::CDrawExtPenColorButton(UINT id, QWidget* parent)
    : QToolButton(parent), m_nId(id) {
    setAutoRaise(true);
}

void CDrawExtPenColorButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    PaintWithDC(this, [this](CDC* dc) {
        CRect cell(0, 0, width(), height());
        cell.DeflateRect(4, 4);
        if (m_bShown)
            DrawSelectedColorCell(dc, cell, m_crColor);
        else
            dc->FillSolidRect(&cell, kStyleGrey);
    });
}

CDrawExtPenWidthButton::CDrawExtPenWidthButton(UINT id, QWidget* parent)
    : QToolButton(parent), m_nId(id), m_pStrip(new CPenWidthStrip(this)) {
    setAutoRaise(true);
    setFixedWidth(kButtonWidth);
    m_pStrip->hide();
}

void CDrawExtPenWidthButton::SetWidth(int width) {
    m_pStrip->SetWidth(width);
}

int CDrawExtPenWidthButton::GetWidth() const {
    return m_pStrip->GetWidth();
}

void CDrawExtPenWidthButton::SetStripVisible(BOOL visible) {
    m_bStripShown = visible;
    m_pStrip->setVisible(visible);
    update();
}

void CDrawExtPenWidthButton::resizeEvent(QResizeEvent* event) {
    QToolButton::resizeEvent(event);
    m_pStrip->setGeometry((width() - kStripWidth) / 2, (height() - kStripHeight) / 2 + 2,
                          kStripWidth, kStripHeight);
}

void CDrawExtPenWidthButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    if (m_bStripShown)
        return;
    // A grey wedge, thin at the left and thick at the right.
    QPainter painter(this);
    const int a = (width() - kStripWidth) / 2;
    const int d = (height() - kStripHeight) / 2;
    QPolygon wedge;
    wedge << QPoint(a + 2, d + 14) << QPoint(a + 42, d + 14) << QPoint(a + 42, d + 2);
    painter.setPen(ToQColor(kStyleGrey));
    painter.setBrush(ToQColor(kStyleGrey));
    painter.drawPolygon(wedge);
}

CPenWidthStrip::CPenWidthStrip(CDrawExtPenWidthButton* owner) : QWidget(owner), m_pOwner(owner) {
    setFixedSize(kStripWidth, kStripHeight);
}

int CPenWidthStrip::Clamp(int x) {
    return std::clamp(x, 0, kMaxX);
}

void CPenWidthStrip::SetWidth(int width) {
    m_nValue = std::clamp(width, 1, kMaxX / kStep + 1);
    update();
}

CIkoMain* CPenWidthStrip::GetOwnerFrame() const {
    QWidget* bar = m_pOwner->parentWidget();
    if (auto* pen = dynamic_cast<CDrawExtPenBar*>(bar))
        return pen->GetOwnerFrame();
    if (auto* web = dynamic_cast<CDrawExtHtmlBar*>(bar))
        return web->GetOwnerFrame();
    return nullptr;
}

void CPenWidthStrip::Report() {
    update();
    if (CIkoMain* frame = GetOwnerFrame())
        frame->SetPenWidth(m_nValue);
}

void CPenWidthStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(0xFEFEFE));
    // The track: a wedge growing to the right; the handle: a small raised bar.
    QPolygon track;
    track << QPoint(1, 12) << QPoint(42, 12) << QPoint(42, 4);
    painter.setPen(ToQColor(0x808080));
    painter.setBrush(ToQColor(0xC0C0C0));
    painter.drawPolygon(track);
    const int h = m_bDragging ? m_nDragPos : (m_nValue - 1) * kStep;
    painter.setPen(Qt::black);
    painter.setBrush(StyleBlue());
    painter.drawRect(h, 1, kHandleWidth - 1, 13);
}

void CPenWidthStrip::mousePressEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    const int handle = (m_nValue - 1) * kStep;
    if (x >= handle && x < handle + kHandleWidth && event->position().y() < kStripHeight) {
        m_bDragging = TRUE;
        m_nDragPos = handle;
        grabMouse();
        return;
    }
    m_nValue = Clamp(x) / kStep + 1;
    Report();
}

void CPenWidthStrip::mouseMoveEvent(QMouseEvent* event) {
    if (!m_bDragging)
        return;
    m_nDragPos = Clamp(event->position().toPoint().x());
    update();
}

void CPenWidthStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_bDragging)
        return;
    releaseMouse();
    m_bDragging = FALSE;
    m_nValue = Clamp(event->position().toPoint().x()) / kStep + 1;
    Report();
}
