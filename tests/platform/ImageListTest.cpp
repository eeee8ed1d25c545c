// Image lists: a strip cut into images, drawn with the mask colour left out.
#include "platform/ImageList.h"
#include "platform/DC.h"

#include <gtest/gtest.h>

namespace {

constexpr QRgb kMask = 0xFFFEFEFE;

TEST(CImageList, CutsTheStripAndLeavesTheMaskColourOut) {
    // Three 4-pixel images (a partial fourth is dropped): red, green, blue squares with a
    // mask-coloured left column.
    QImage strip(14, 4, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int x = 0; x < 14; ++x) {
        for (int y = 0; y < 4; ++y)
            strip.setPixel(x, y, x % 4 == 0 || x >= 12 ? kMask : colours[x / 4]);
    }
    CImageList list;
    ASSERT_TRUE(list.Create(strip, 4, 1, 0xFEFEFE));
    EXPECT_FALSE(list.Create(strip, 4, 1, 0xFEFEFE)) << "already created";
    EXPECT_EQ(list.GetImageCount(), 3);
    EXPECT_EQ(list.GetImageSize(), CSize(4, 4));

    QImage canvas(10, 10, QImage::Format_RGB32);
    canvas.fill(qRgb(10, 20, 30));
    CDC dc;
    dc.AttachImage(&canvas);
    EXPECT_TRUE(list.Draw(&dc, 1, CPoint(3, 2), ILD_NORMAL));
    EXPECT_FALSE(list.Draw(&dc, 3, CPoint(0, 0), ILD_NORMAL));
    EXPECT_FALSE(list.Draw(&dc, -1, CPoint(0, 0), ILD_NORMAL));
    dc.DetachImage();
    EXPECT_EQ(canvas.pixel(3, 2), qRgb(10, 20, 30)) << "the mask column shows the canvas";
    EXPECT_EQ(canvas.pixel(4, 2), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.pixel(6, 5), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.pixel(7, 2), qRgb(10, 20, 30)) << "nothing beyond the image";
    EXPECT_EQ(canvas.pixel(4, 6), qRgb(10, 20, 30));
}

TEST(CImageList, RefusesEmptyStripsAndWidths) {
    CImageList list;
    EXPECT_FALSE(list.Create(QImage(), 4, 1, 0));
    EXPECT_FALSE(list.Create(QImage(3, 4, QImage::Format_RGB32), 4, 1, 0));
    EXPECT_FALSE(list.Create(QImage(8, 4, QImage::Format_RGB32), 0, 1, 0));
    EXPECT_FALSE(list.IsCreated());
}

} // namespace
