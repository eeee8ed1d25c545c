#include "frame/DrawExtDialog.h"

#include "frame/DrawExtStyle.h"
#include "platform/DC.h"

#include <QGroupBox>
#include <QLinearGradient>
#include <QPainter>

CDrawExtDialog::CDrawExtDialog(UINT templateId, QWidget* parent)
    : QDialog(parent), m_nTemplateId(templateId) {}

int CDrawExtDialog::DoModal() {
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CDrawExtDialog::EndDialog(int result) {
    done(result == IDOK ? QDialog::Accepted : QDialog::Rejected);
}

COLORREF CDrawExtDialog::PositionColor(int y, int clientHeight) {
    const double t = clientHeight > 0 ? static_cast<double>(y) / clientHeight : 0.0;
    auto blend = [t](BYTE top, BYTE bottom) {
        return static_cast<BYTE>((1 - t) * top + t * bottom);
    };
    return RGB(blend(GetRValue(kStyleBlue), GetRValue(kStylePale)),
               blend(GetGValue(kStyleBlue), GetGValue(kStylePale)),
               blend(GetBValue(kStyleBlue), GetBValue(kStylePale)));
}

void CDrawExtDialog::FillBackground(CDC* dc, int width, int height) {
    for (int y = 0; y < height; ++y)
        dc->FillSolidRect(0, y, width, 1, PositionColor(y, height));
}

void CDrawExtDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, StyleBlue());
    gradient.setColorAt(1.0, StylePale());
    painter.fillRect(rect(), gradient);
}

CDrawExtButton2::CDrawExtButton2(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    QPalette face = palette();
    face.setColor(QPalette::Button, StyleBlue());
    setPalette(face);
    update();
}

QRect CDrawExtDialog::Place10(int x, int y, int width, int height) {
    return QRect(x * 7 / 4, y * 14 / 8, width * 7 / 4, height * 14 / 8);
}

void CDrawExtDialog::AddGroup(QDialog* dialog, const char* title, const QRect& place) {
    auto* group = new QGroupBox(QString::fromUtf8(title), dialog);
    group->setGeometry(place);
    group->lower();
}

void CDrawExtDialog::PaintThrough(QPainter* painter, const QRect& area, const QColor& background,
                                  const std::function<void(CDC*, const CRect&)>& draw) {
    if (area.isEmpty())
        return;
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(background);
    CDC dc;
    dc.AttachImage(&image);
    draw(&dc, CRect(0, 0, area.width(), area.height()));
    dc.DetachImage();
    painter->drawImage(area.topLeft(), image);
}
