/*
 * Draws a button from up to three resource images and reports clicks through a callback with the
 * button's id. Create or SetImageSized loads the images and sets size and border style; mouse
 * entry and exit then change the highlight and ask for a repaint. Each paint calls Render, which
 * composes the frame and the picture off screen from the current state.
 */
#include "frame/DrawExtButton.h"

#include "objects/gdi/Dib.h"
#include "objects/gdi/MemoryDC.h"
#include "platform/DC.h"

#include <QPainter>

namespace {

constexpr COLORREF kDarkShadow = 0x404040;
constexpr COLORREF kHighlight = 0xFFFFFF;
constexpr COLORREF kBufferFill = 0xFEFEFE;

// Returns a null image for id 0 and for a bitmap that fails to load; Render takes null as "no such
// picture". The white fill comes first because a new QImage has undefined pixels.
QImage LoadResourceImage(UINT id) {
    if (id == 0)
        return {};
    CDib dib;
    if (!dib.LoadBitmapResourceId(id))
        return {};
    QImage image(dib.GetWidth(), dib.GetHeight(), QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    dib.Draw(&dc, 0, 0, dib.GetWidth(), dib.GetHeight());
    dc.DetachImage();
    return image;
}

} // namespace

CDrawExtButton::CDrawExtButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    // The callback and the id are read at the time of the click, so both may be set or changed
    // after construction.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onCommand)
            m_onCommand(m_nId);
    });
}

BOOL CDrawExtButton::Create(const ButtonImageSpec& spec, QWidget* parent, UINT id,
                            const QString& tooltip, int borderStyle) {
    setParent(parent);
    const CRect rect(spec.rect);
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    m_nId = id;
    setObjectName(QString::number(id));
    SetImages(spec);
    setToolTip(tooltip);
    m_nBorderStyle = borderStyle;
    // setParent hides a widget, so it has to be shown again explicitly.
    show();
    return TRUE;
}

// Changes the look of an existing button: the rectangle gives only the size, while position, id
// and tooltip stay.
void CDrawExtButton::SetImageSized(const ButtonImageSpec& spec, int borderStyle) {
    SetImages(spec);
    setText(QString());
    const CRect rect(spec.rect);
    resize(rect.Width(), rect.Height());
    m_nBorderStyle = borderStyle;
    update();
}

void CDrawExtButton::SetImages(const ButtonImageSpec& spec) {
    m_normal = LoadResourceImage(spec.normal);
    m_hot = LoadResourceImage(spec.hot);
    m_disabled = LoadResourceImage(spec.disabled);
}

void CDrawExtButton::SetHighlighted(bool over) {
    if (m_bOver == over)
        return;
    m_bOver = over;
    update();
}

void CDrawExtButton::enterEvent(QEnterEvent*) {
    SetHighlighted(true);
}

void CDrawExtButton::leaveEvent(QEvent*) {
    SetHighlighted(false);
}

// Draws a one-pixel frame and shrinks the rectangle to what lies inside it. With border style 1, a
// button that is neither sunken nor under the mouse gets no frame, and the rectangle stays whole.
void CDrawExtButton::OnDrawBorder(CDC* dc, CRect* rect, bool selected) {
    const bool sunken = (isDown() && m_bOver) || isChecked() || selected;
    if (!sunken && m_nBorderStyle == 1 && !m_bOver)
        return;
    const COLORREF topLeft = sunken ? kDarkShadow : kHighlight;
    const COLORREF bottomRight = sunken ? kHighlight : kDarkShadow;
    dc->Draw3dRect(rect, topLeft, bottomRight);
    rect->DeflateRect(1, 1);
}

QImage CDrawExtButton::Render() {
    QImage target(width(), height(), QImage::Format_RGB32);
    target.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&target);
    CRect inner(0, 0, width(), height());
    OnDrawBorder(&dc, &inner, false);
    // The picture is painted over the whole button on an off-screen surface; the part inside
    // the frame is copied over.
    CMemoryDC content(&dc, width(), height(), kBufferFill);
    // A disabled button without a disabled image falls through to the other two, and the normal
    // image also stands in for a missing hot one.
    const QImage& picture = !isEnabled() && !m_disabled.isNull() ? m_disabled
                            : m_bOver && !m_hot.isNull()         ? m_hot
                                                                 : m_normal;
    if (!picture.isNull()) {
        CDC pictureDC;
        // AttachImage takes a pointer to a modifiable image, so a copy is attached instead of the
        // member; QImage shares the pixels until one side writes.
        QImage copy = picture;
        pictureDC.AttachImage(&copy);
        content.BitBlt(0, 0, picture.width(), picture.height(), &pictureDC, 0, 0, SRCCOPY);
        pictureDC.DetachImage();
    }
    // Source and target offsets are equal, so the frame covers the picture's edge instead of
    // shifting it. A framed button of 24 by 24 copies 22 by 22 pixels from (1, 1) to (1, 1).
    dc.BitBlt(inner.left, inner.top, inner.Width(), inner.Height(), &content, inner.left, inner.top,
              SRCCOPY);
    dc.DetachImage();
    return target;
}

void CDrawExtButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, Render());
}
