// The twin host's style shows the toolbar extension arrows as the platform's style does, pixel
// for pixel, without the image format plugins that the platform's style loads to read them.
#include "host/TwinStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>

#include <memory>

namespace {

bool ImagePluginMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

// First in this file: the pixel test below loads the plugins through the platform's style.
TEST(TwinStyle, ToolbarsLoadNoImagePlugin) {
    if (ImagePluginMapped())
        GTEST_SKIP() << "an earlier test of this process loaded the image plugins";
    const QString previous = QApplication::style()->name();
    QApplication::setStyle(new CTwinStyle);
    {
        QToolBar horizontal;
        QToolBar vertical;
        vertical.setOrientation(Qt::Vertical);
        EXPECT_FALSE(ImagePluginMapped());
    }
    QApplication::setStyle(previous);
}

TEST(TwinStyle, ExtensionArrowsShowThePlatformStylesPixels) {
    const CTwinStyle twin;
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(twin.baseStyle()->name()));
    ASSERT_TRUE(plain);
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    const struct {
        QStyle::StandardPixmap arrow;
        const QStyleOption* option;
    } arrows[] = {
        {QStyle::SP_ToolBarHorizontalExtensionButton, nullptr},
        {QStyle::SP_ToolBarVerticalExtensionButton, nullptr},
        {QStyle::SP_ToolBarHorizontalExtensionButton, &rightToLeft},
    };
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    for (const auto& a : arrows) {
        const QIcon ours = twin.standardIcon(a.arrow, a.option);
        const QIcon theirs = plain->standardIcon(a.arrow, a.option);
        ASSERT_FALSE(theirs.isNull());
        EXPECT_EQ(ours.availableSizes(), theirs.availableSizes());
        for (const int size : {5, 8, 10, 12, 16, 20, 24, 32, 48})
            for (const qreal ratio : {1.0, 2.0})
                for (const QIcon::Mode mode : modes)
                    for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
                        SCOPED_TRACE(testing::Message()
                                     << "arrow " << a.arrow << " right-to-left " << !!a.option
                                     << " size " << size << " ratio " << ratio << " mode " << mode
                                     << " state " << state);
                        const QImage mine =
                            ours.pixmap(QSize(size, size), ratio, mode, state).toImage();
                        const QImage shown =
                            theirs.pixmap(QSize(size, size), ratio, mode, state).toImage();
                        EXPECT_FALSE(shown.isNull());
                        EXPECT_EQ(mine.devicePixelRatio(), shown.devicePixelRatio());
                        EXPECT_TRUE(mine == shown);
                    }
    }
}
