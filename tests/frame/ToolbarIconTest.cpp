// The toolbar icons, whose pixmaps are made when first shown: what each mode and pixel ratio
// shows is what an icon made of both images shows.
#include "frame/CommandIds.h"
#include "resources/ToolbarImages.h"

#include <gtest/gtest.h>

#include <QPixmap>

namespace {

QIcon IconOfBothImages(UINT id) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(GetToolbarImage(id, false)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(GetToolbarImage(id, true)), QIcon::Active);
    return icon;
}

TEST(ToolbarIcon, EveryModeAndRatioShowsWhatAnIconOfBothImagesShows) {
    const QSize size(kToolbarImageSize, kToolbarImageSize);
    for (const UINT id : {ID_BOLD, ID_UNDERLINE, UINT{1}}) {
        for (const QIcon::Mode mode :
             {QIcon::Normal, QIcon::Active, QIcon::Disabled, QIcon::Selected}) {
            for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
                for (const qreal ratio : {1.0, 2.0}) {
                    for (const QSize asked : {size, QSize(12, 12)}) {
                        SCOPED_TRACE(testing::Message()
                                     << "id " << id << " mode " << mode << " state " << state
                                     << " ratio " << ratio << " size " << asked.width());
                        // Each case asks a fresh icon, so the mode is the first it draws.
                        const QPixmap shown = GetToolbarIcon(id).pixmap(asked, ratio, mode, state);
                        const QPixmap expected =
                            IconOfBothImages(id).pixmap(asked, ratio, mode, state);
                        EXPECT_EQ(shown.devicePixelRatio(), expected.devicePixelRatio());
                        EXPECT_EQ(shown.toImage(), expected.toImage());
                    }
                }
            }
        }
        EXPECT_EQ(GetToolbarIcon(id).actualSize(size), IconOfBothImages(id).actualSize(size));
        EXPECT_EQ(GetToolbarIcon(id).actualSize(QSize(12, 12)),
                  IconOfBothImages(id).actualSize(QSize(12, 12)));
        EXPECT_FALSE(GetToolbarIcon(id).isNull());
    }
}

} // namespace
