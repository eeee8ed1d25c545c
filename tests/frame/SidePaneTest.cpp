// The side pane: its children and their places, the header grip and logo band, the close
// button and the click on the logo, the gallery built when the pane is first shown, and the web
// page's pane without a gallery.
#include "FrameFixture.h"
#include "frame/AboutBoxDlg.h"

#include "documents/views/IkoCat.h"
#include "frame/DrawExtStyle.h"
#include "frame/WsGraphList.h"
#include "frame/WsGraphTree.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

namespace {

using vzxtest::RecordingDoc;

COLORREF At(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

void Click(QWidget* widget, int x, int y) {
    const QPointF local(x, y);
    QMouseEvent press(QEvent::MouseButtonPress, local, widget->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

class SidePane : public vzxtest::FrameTest {
protected:
    // The board pane shown (the control hides it at first) and sized 180 by 600.
    CIkoCat* ShownPane() {
        m_ctrl.SetEnable(1);
        F()->OnCommand(35101);
        CIkoCat* cat = F()->GetCatView();
        cat->resize(180, 600);
        return cat;
    }
};

TEST_F(SidePane, BoardPaneHoldsTheGalleryOnItsTab) {
    CIkoCat* cat = F()->GetCatView();
    EXPECT_EQ(cat->GetHeaderHeight(), 24);
    EXPECT_EQ(cat->GetCloseButton()->GetDlgCtrlID(), 35102u);
    EXPECT_EQ(cat->GetCloseButton()->toolTip(), QString("关闭"));
    EXPECT_EQ(cat->GetCloseButton()->GetBorderStyle(), 1);

    CDrawExtTabWnd* tabs = cat->GetTabWnd();
    EXPECT_EQ(tabs->GetDlgCtrlID(), 10000u);
    EXPECT_EQ(tabs->GetLocation(), CDrawExtTabWnd::LOCATION_TOP);
    ASSERT_EQ(tabs->GetTabsNum(), 1);
    EXPECT_EQ(tabs->GetTabLabel(0), QString("图形"));
    EXPECT_EQ(tabs->GetActiveTab(), 0);
    EXPECT_EQ(tabs->GetTabBkColor(0), kStyleBlue) << "the active tab is blue";
    EXPECT_TRUE(tabs->SetActiveTab(0));
    EXPECT_EQ(tabs->GetTabBkColor(0), kStyleBlue) << "activating it again keeps it blue";
    EXPECT_FALSE(tabs->SetActiveTab(1));

    CDrawExtSplitterWnd* gallery = cat->GetGallerySplitter();
    EXPECT_EQ(tabs->GetTabWnd(0), gallery);
    EXPECT_EQ(gallery->orientation(), Qt::Vertical);
    ASSERT_EQ(gallery->count(), 2);
    EXPECT_NE(dynamic_cast<CWsGraphTree*>(gallery->widget(0)), nullptr);
    EXPECT_EQ(cat->GetGalleryList(), gallery->widget(1));
    EXPECT_EQ(gallery->frameShadow(), QFrame::Sunken);
}

// The pane is hidden when the control starts: its gallery is built when the pane is first
// shown, once, and stays.
TEST_F(SidePane, TheGalleryIsBuiltWhenThePaneIsFirstShown) {
    CIkoCat* cat = F()->GetCatView();
    EXPECT_EQ(cat->GetBuiltGalleryList(), nullptr);
    ShownPane();
    CWsGraphList* list = cat->GetBuiltGalleryList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(cat->GetGallerySplitter()->count(), 2);
    F()->OnCommand(35101);
    F()->OnCommand(35101);
    EXPECT_EQ(cat->GetGalleryList(), list);
    EXPECT_EQ(cat->GetGallerySplitter()->count(), 2);
}

TEST_F(SidePane, LayoutPutsTheButtonRightAndTheTabsBetweenTheBands) {
    CIkoCat* cat = ShownPane();
    EXPECT_EQ(cat->GetCloseButton()->geometry(), QRect(156, 0, 24, 24));
    EXPECT_EQ(cat->GetTabWnd()->geometry(), QRect(0, 24, 180, 536));
    cat->resize(30, 50);
    EXPECT_EQ(cat->GetTabWnd()->geometry(), QRect(0, 24, 30, 0)) << "never negative";
}

TEST_F(SidePane, HeaderGripAndLogoBand) {
    CIkoCat* cat = ShownPane();
    const QImage image = cat->grab().toImage();
    ASSERT_EQ(image.size(), QSize(180, 600));
    // Grip: band centre 12, white lines at 8, 11, 14 and grey at 9, 12, 15, from x = 2.
    for (int y : {8, 11, 14})
        EXPECT_EQ(At(image, 2, y), 0xFFFFFFu) << y;
    for (int y : {9, 12, 15})
        EXPECT_EQ(At(image, 2, y), 0x808080u) << y;
    for (int y : {2, 10, 13, 20})
        EXPECT_EQ(At(image, 2, y), kStyleBlue) << y;
    EXPECT_EQ(At(image, 1, 8), kStyleBlue) << "the grip starts at x = 2";
    EXPECT_EQ(At(image, 157, 1), kStyleBlue) << "the close button's face";
    EXPECT_NE(At(image, 168, 12), kStyleBlue) << "the close button's cross";

    // Logo band: blue, the logo's white left out, the logo drawn centred.
    EXPECT_EQ(At(image, 1, 561), kStyleBlue);
    EXPECT_EQ(At(image, 178, 598), kStyleBlue);
    int logoPixels = 0;
    for (int y = 560; y < 600; ++y) {
        for (int x = 0; x < 180; ++x) {
            if (At(image, x, y) != kStyleBlue) {
                ++logoPixels;
                EXPECT_GE(x, 30);
                EXPECT_LT(x, 150);
            }
            EXPECT_NE(At(image, x, y), 0xFFFFFFu) << "white is transparent";
        }
    }
    EXPECT_GT(logoPixels, 100);
}

TEST_F(SidePane, CloseButtonHidesThePane) {
    CIkoCat* cat = ShownPane();
    ASSERT_TRUE(F()->IsResourceDirShown());
    cat->GetCloseButton()->click();
    EXPECT_FALSE(F()->IsResourceDirShown());
}

// The about box opens from a click on the 40-pixel logo band only; it is closed at once.
TEST_F(SidePane, ClickOnTheLogoBandShowsTheAboutBox) {
    CIkoCat* cat = ShownPane();
    int shown = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = dynamic_cast<CAboutBoxDlg*>(QApplication::activeModalWidget())) {
            ++shown;
            dialog->reject();
        }
    });
    closer.start(1);
    Click(cat, 90, 600 - 41);
    Click(cat, 90, 12);
    EXPECT_EQ(shown, 0);
    Click(cat, 3, 600 - 40);
    EXPECT_EQ(shown, 1);
}

TEST(SidePaneWeb, WebPaneHasTheBandsAroundAnEmptyTabWindow) {
    CHtmlCat cat(nullptr);
    ASSERT_EQ(cat.OnCreate(), 0);
    cat.resize(180, 300);
    cat.show();
    EXPECT_EQ(cat.GetTabWnd()->GetTabsNum(), 0);
    EXPECT_EQ(cat.GetGalleryList(), nullptr);
    EXPECT_EQ(cat.GetTabWnd()->geometry(), QRect(0, 24, 180, 236));
    const QImage image = cat.grab().toImage();
    EXPECT_EQ(At(image, 2, 8), 0xFFFFFFu);
    EXPECT_EQ(At(image, 1, 299), kStyleBlue);
    EXPECT_NE(At(image, 168, 12), kStyleBlue);
    cat.OnLButtonDown(0, CPoint(10, 290)); // no frame: nothing to ask
}

} // namespace
