#include "host/TwinStyle.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace {

// The pictures of the extension arrows that Qt's common style carries, smallest first.
QIcon ReadArrow(const std::vector<const char*>& files) {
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

// An extension arrow whose pictures are read when it is first drawn or measured: a bar shows
// its arrow only when it is too short for its buttons, which most never are. It answers as the
// icon of the pictures read does; its copies share the pictures.
class CArrowEngine : public QIconEngine {
public:
    explicit CArrowEngine(std::initializer_list<const char*> files)
        : m_files(files), m_icon(std::make_shared<std::optional<QIcon>>()) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // The size is in device pixels already.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size / scale, scale, mode, state);
    }
    QIconEngine* clone() const override { return new CArrowEngine(*this); }

private:
    const QIcon& Icon() {
        if (!*m_icon)
            *m_icon = ReadArrow(m_files);
        return **m_icon;
    }

    std::vector<const char*> m_files;
    std::shared_ptr<std::optional<QIcon>> m_icon;
};

// The arrow pointing right is answered only where nothing asks for right-to-left: the option,
// the widget and the application all lay out left to right.
bool LeftToRight(const QStyleOption* option, const QWidget* widget) {
    return !(option && option->direction == Qt::RightToLeft) &&
           !(widget && widget->isRightToLeft()) && !QGuiApplication::isRightToLeft();
}

} // namespace

CTwinStyle::CTwinStyle()
    : m_ownArrows(baseStyle()->name() == QLatin1String("fusion")),
      m_horizontalArrow(new CArrowEngine(
          {"toolbar-ext-h-8.png", "toolbar-ext-h-16.png", "toolbar-ext-h-32.png"})),
      m_verticalArrow(new CArrowEngine(
          {"toolbar-ext-v-5.png", "toolbar-ext-v-10.png", "toolbar-ext-v-20.png"})) {}

QIcon CTwinStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                               const QWidget* widget) const {
    if (m_ownArrows && standardIcon == SP_ToolBarHorizontalExtensionButton &&
        LeftToRight(option, widget))
        return m_horizontalArrow;
    if (m_ownArrows && standardIcon == SP_ToolBarVerticalExtensionButton)
        return m_verticalArrow;
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
