// The document services: page set access, conversions at the display scale, colours and the
// defaults of the base classes.
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/PageWnd.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class CTestDoc : public CIkoDoc {
public:
    CPageSet* GetPageSet() override { return &m_pageSet; }
    CPageSet m_pageSet;
};

} // namespace

TEST(IkoDoc, BaseDefaults) {
    CIkoDoc doc;
    EXPECT_EQ(doc.GetPageSet(), nullptr);
    EXPECT_EQ(doc.GetPageAttributes(), nullptr);
    EXPECT_EQ(doc.GetMainFrame(), nullptr);
    EXPECT_EQ(doc.GetPageWnd(), nullptr);
    EXPECT_FALSE(doc.IsWordDoc());
    ASSERT_NE(doc.GetFormatTable(), nullptr);
    EXPECT_EQ(doc.GetFormatTable()->GetCount(), 0);
    BYTE wrap = 2;
    CString caption = u"c";
    EXPECT_FALSE(doc.EditFigureProperties(u"t", &wrap));
    EXPECT_FALSE(doc.EditTableProperties(u"t", &wrap, &caption));
    EXPECT_EQ(wrap, 2);
    EXPECT_EQ(caption, CString(u"c"));
    EXPECT_EQ(CIkoDoc::GetHandleColor(), 0xFFCF0Fu);
    EXPECT_EQ(CIkoDoc::GetMarkColor(), 0x0000FFu);
    EXPECT_EQ(CIkoDoc::GetGridColor(), 0x808080u);
}

TEST(IkoDoc, ConversionsFollowTheDisplayScale) {
    CTestDoc doc;
    ASSERT_EQ(doc.GetPageAttributes(), doc.m_pageSet.GetPageAttributes());
    struct Case {
        double scale;
        int pixels;
        int twips;        // PixelsToTwips(pixels)
        int backToPixels; // TwipsToPixels(twips)
    };
    const Case cases[] = {
        {1.0, 96, 1440, 96}, {1.0, 1, 15, 1},     {1.0, -7, -105, -7}, {1.5, 96, 960, 96},
        {1.5, 1, 10, 1},     {0.75, 10, 200, 10}, {2.0, 3, 22, 2},     {1.0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.pixels);
        doc.GetPageAttributes()->m_dScale = c.scale;
        EXPECT_EQ(doc.PixelsToTwips(c.pixels), c.twips);
        EXPECT_EQ(doc.TwipsToPixels(c.twips), c.backToPixels);
    }
    doc.GetPageAttributes()->m_dScale = 1.0;
    CPoint pt;
    EXPECT_EQ(doc.PixelsToTwipsPt(&pt, 2, 4), &pt);
    EXPECT_EQ(pt, CPoint(30, 60));
    CRect rc;
    EXPECT_EQ(doc.PixelsToTwipsRect(&rc, 1, 2, 3, 4), &rc);
    EXPECT_EQ(rc, CRect(15, 30, 45, 60));
    // Results saturate instead of overflowing.
    EXPECT_EQ(doc.PixelsToTwips(INT_MAX), INT_MAX);
    EXPECT_EQ(doc.PixelsToTwips(INT_MIN), INT_MIN);
}

TEST(PageSet, BaseVirtualDefaults) {
    CPageSet pageSet;
    ASSERT_NE(pageSet.GetPageAttributes(), nullptr);
    EXPECT_EQ(pageSet.GetParent(), nullptr);
    CRect bounds(5, 5, 5, 5);
    EXPECT_EQ(pageSet.GetLayoutBounds(&bounds), &bounds);
    EXPECT_EQ(bounds, CRect(0, 0, 1, 1));
    pageSet.SaveUndo();

    CPageWnd wnd;
    EXPECT_EQ(wnd.GetMainFrame(), nullptr);
    wnd.EnsureCaretVisible();
    wnd.Refresh();
}
