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
#include <QStylePainter>

#include <algorithm>

namespace {

constexpr int kStripWidth = 44;
constexpr int kStripHeight = 16;
constexpr int kHandleWidth = 6;

// A button that draws its own picture shows only the face of a tool button (raised, pressed,
// checked), never the image of the toolbar button it replaced.
void PaintFace(QToolButton* button, QStyleOptionToolButton option) {
    option.icon = QIcon();
    option.text.clear();
    QStylePainter(button).drawComplexControl(QStyle::CC_ToolButton, option);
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

// The drawing context paints on an opaque image, so the image holds the cell alone and the
// face shows around it.
void CDrawExtPenColorButton::paintEvent(QPaintEvent*) {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    PaintFace(this, option);
    CRect cell(0, 0, width(), height());
    cell.DeflateRect(4, 4);
    if (cell.IsRectEmpty())
        return;
    QImage image(cell.Width(), cell.Height(), QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&image);
    const CRect local(0, 0, cell.Width(), cell.Height());
    if (m_bShown)
        DrawSelectedColorCell(&dc, local, m_crColor);
    else
        dc.FillSolidRect(&local, kStyleGrey);
    dc.DetachImage();
    QPainter(this).drawImage(cell.left, cell.top, image);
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

void CDrawExtPenWidthButton::paintEvent(QPaintEvent*) {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    PaintFace(this, option);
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
