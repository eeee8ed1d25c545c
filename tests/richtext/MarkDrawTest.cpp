// Drawing of the paragraph-mark picture and of the outline of an empty group, probed on
// rendered images.
#include "TextTestSupport.h"

#include "platform/DC.h"
#include "richtext/elements/GroupStartMark.h"
#include "richtext/elements/ParagraphMark.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

struct MarkCanvas {
    QImage image{60, 60, QImage::Format_RGB32};
    CDC dc;
    MarkCanvas() {
        image.fill(Qt::white);
        dc.AttachImage(&image);
    }
    ~MarkCanvas() { dc.DetachImage(); }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    int CountNonWhite() const {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        return n;
    }
};

// A mark with its baseline at 20 pixels and its left edge at 10 pixels (1440 twips = 96 px).
void PlaceMark(CInlineElement& mark) {
    mark.m_x = 150;
    mark.SetY(0);
    mark.m_nAscent = 300;
}

TEST(MarkDraw, ParagraphMarkShowsItsArrowOnlyInMode1AtTopLevel) {
    TestDoc doc;
    CElementBlock top(&doc, nullptr, 0);
    CParagraphMark mark(&doc, &top, kElemParagraph);
    PlaceMark(mark);

    MarkCanvas canvas;
    mark.Draw(&canvas.dc, 1.0, 0, 0, 1, nullptr);
    // The picture's bottom row lies on the baseline (20): rows 10..19, columns 10..19.
    EXPECT_EQ(canvas.At(11, 16), RGB(128, 128, 128)); // the arrow's shaft
    EXPECT_EQ(canvas.At(18, 12), RGB(128, 128, 128)); // its upright
    EXPECT_EQ(canvas.At(10, 10), RGB(255, 255, 255)); // white leaves the background
    EXPECT_EQ(canvas.At(18, 9), RGB(255, 255, 255));  // nothing above the picture
    EXPECT_EQ(canvas.At(18, 20), RGB(255, 255, 255)); // nothing below the baseline

    // At scale 2 the picture doubles: 20 by 20 with its bottom on the baseline (40).
    MarkCanvas doubled;
    mark.Draw(&doubled.dc, 2.0, 0, 0, 1, nullptr);
    EXPECT_EQ(doubled.At(22, 33), RGB(128, 128, 128));
    EXPECT_EQ(doubled.At(22, 41), RGB(255, 255, 255));

    MarkCanvas mode0;
    mark.Draw(&mode0.dc, 1.0, 0, 0, 0, nullptr);
    EXPECT_EQ(mode0.CountNonWhite(), 0);

    CElementBlock group(&doc, nullptr, 1);
    CParagraphMark nested(&doc, &group, kElemEndOfText);
    PlaceMark(nested);
    MarkCanvas inGroup;
    nested.Draw(&inGroup.dc, 1.0, 0, 0, 1, nullptr);
    EXPECT_EQ(inGroup.CountNonWhite(), 0);
}

TEST(MarkDraw, EmptyGroupIsOutlined) {
    TestDoc doc;
    CElementBlock group(&doc, nullptr, 1);
    group.Add(std::make_unique<CGroupStartMark>(&doc, &group));
    AppendText(group, u"");
    CInlineElement* start = group.GetElement(0);
    start->Measure();
    ASSERT_GT(start->m_nHeight, 1);
    start->m_x = 150;
    start->SetY(150);

    MarkCanvas canvas;
    start->Draw(&canvas.dc, 1.0, 0, 0, 1, nullptr);
    // Left edge at 10 pixels in the grid colour, inside left alone (hollow brush).
    const int mid = (150 + start->m_nHeight / 2) * 96 / 1440;
    EXPECT_EQ(canvas.At(10, mid), RGB(128, 128, 128));
    EXPECT_EQ(canvas.At(11, mid), RGB(255, 255, 255));
    EXPECT_GT(canvas.CountNonWhite(), 10);

    MarkCanvas mode2;
    start->Draw(&mode2.dc, 1.0, 0, 0, 2, nullptr);
    EXPECT_EQ(mode2.CountNonWhite(), 0);

    AppendText(group, u"x", {}, false); // no longer empty
    MarkCanvas filled;
    start->Draw(&filled.dc, 1.0, 0, 0, 1, nullptr);
    EXPECT_EQ(filled.CountNonWhite(), 0);
}

} // namespace
