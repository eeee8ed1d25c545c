// CTwinStyle: the twin host's application style. It is the platform's own style in all but
// the two toolbar extension arrows, which, over Qt's Fusion style (the style of the twin's
// platforms), it answers with Fusion's own pictures, read as PNG.
// Every toolbar asks for its arrow while it is built; the plain style reads the arrow's
// pictures with image format detection on, which loads and asks every image format plugin of
// the system (with libtiff, libwebp, libmng and the rest) on the first toolbar, before the
// window's first paint. A host application of the control gains the same by the same style.
#pragma once

#include <QProxyStyle>

class CTwinStyle : public QProxyStyle {
public:
    CTwinStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    bool m_ownArrows;
    QIcon m_horizontalArrow;
    QIcon m_verticalArrow;
};
