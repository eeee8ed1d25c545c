#include "host/TwinStyle.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>

#include <initializer_list>

namespace {

// The pictures of the extension arrows that Qt's common style carries, smallest first.
QIcon ReadArrow(std::initializer_list<const char*> files) {
    QIcon icon;
    for (const char* file : files) {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/") +
                                QLatin1String(file),
                            "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

// The arrow pointing right is answered only where nothing asks for right-to-left: the option,
// the widget and the application all lay out left to right.
bool LeftToRight(const QStyleOption* option, const QWidget* widget) {
    return !(option && option->direction == Qt::RightToLeft) &&
           !(widget && widget->isRightToLeft()) && !QGuiApplication::isRightToLeft();
}

} // namespace

CTwinStyle::CTwinStyle()
    : m_ownArrows(baseStyle()->name() == QLatin1String("fusion")),
      m_horizontalArrow(
          ReadArrow({"toolbar-ext-h-8.png", "toolbar-ext-h-16.png", "toolbar-ext-h-32.png"})),
      m_verticalArrow(
          ReadArrow({"toolbar-ext-v-5.png", "toolbar-ext-v-10.png", "toolbar-ext-v-20.png"})) {}

QIcon CTwinStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                               const QWidget* widget) const {
    if (m_ownArrows && standardIcon == SP_ToolBarHorizontalExtensionButton &&
        LeftToRight(option, widget))
        return m_horizontalArrow;
    if (m_ownArrows && standardIcon == SP_ToolBarVerticalExtensionButton)
        return m_verticalArrow;
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
