// The board view and its page window inside a control of the twin host's size: scroll ranges
// and the scroll divisor, where the page window goes, keeping points visible, the wheel, and
// the painted page against a golden picture.
#include "control/VornaZxCtrl.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/CharFormatChange.h"
#include "documents/pageset/TextEditArea.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/WordPageWnd.h"
#include "documents/views/WordView.h"
#include "frame/IkoMain.h"
#include "objects/boxes/TableItem.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/gdi/FileUtils.h"
#include "objects/ink/InkStrokeList.h"
#include "objects/items/ItemFactory.h"
#include "objects/pictures/ImageItem.h"
#include "objects/shapes/ShapeItem.h"
#include "protocol/CmdScroll.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/BoxTextBlock.h"
#include "richtext/text/TableCell.h"

#include "../BoardFixture.h"
#include "QueuedCommands.h"
#include "TableGrid.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <malloc.h>

#include <climits>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Types text at the caret in the page's own format, as the keyboard does.
void TypeAtCaret(CWordPageSet* page, const char16_t* text) {
    page->InsertText(text, u"Times New Roman", u"SimSun", page->GetPageAttributes()->m_charFormat);
}

// An edit and the name a failure's trace gives it.
struct NamedEdit {
    const char* name;
    std::function<void()> edit;
};

class View : public ::testing::Test {
protected:
    // A two-by-two table ("AB/CD") at origin, with its wrap mode if given, added to page's items.
    CTableItem* AddTable(CWordPageSet* page, CPoint origin, std::optional<BYTE> wrap = {}) {
        auto item = std::make_unique<CTableItem>(Doc(), page->GetItems());
        vzxtest::BuildGrid(*item->GetModel(), "AB/CD");
        item->SetOrigin(origin);
        item->TakeModelSize();
        if (wrap)
            item->SetWrap(*wrap);
        CTableItem* table = item.get();
        page->GetItems()->Add(std::move(item));
        return table;
    }

    void SetUp() override {
        m_ctrl.resize(710, 500);
        m_ctrl.show();
        ASSERT_EQ(m_ctrl.OnCreate(), 0);
        Settle();
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    CIkoMain* Frame() { return m_ctrl.GetActiveFrame(); }
    CWordDoc* Doc() { return static_cast<CWordDoc*>(Frame()->GetDocument()); }
    CWordPageSet* Page() { return Doc()->GetWordPageSet(); }
    CWordView* View_() { return Frame()->GetWordView(); }
    CWordPageWnd* Wnd() { return View_()->GetWordPageWnd(); }
    CSize DocPixels() {
        CSize total;
        Page()->GetTotalSize(&total);
        return CSize(total.cx / 15, total.cy / 15);
    }
    int BarExtent() { return View_()->style()->pixelMetric(QStyle::PM_ScrollBarExtent); }
    // A shape near the top of the page (0 the first), which the board grows to hold.
    void AddShapeOnPage(int index) {
        auto item = CreateShape(0x300C, Page()->GetItems());
        CRect rect;
        Page()->GetPageRect(&rect, index);
        item->SetRect(1000, rect.top + 100, 2000, rect.top + 900);
        Page()->GetItems()->Add(std::move(item));
        Page()->UpdatePageCount();
    }

    CVornaZxCtrl m_ctrl;
};

TEST_F(View, ScrollRangesFollowTheDivisor) {
    struct Case {
        int pageHeightMm;
        int divisor;
    };
    // 287 mm: one page of 1111 pixels; 7937 mm: 449,950 twips + 400 -> 30,023 pixels.
    const Case cases[] = {{287, 1}, {7937, 2}, {20000, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageHeightMm);
        Doc()->m_nPageHeight = c.pageHeightMm;
        View_()->UpdateScrollSizes();
        const CSize doc = DocPixels();
        EXPECT_EQ(Page()->GetPageAttributes()->m_nScrollDivisor, (doc.cy + 29999) / 30000);
        EXPECT_EQ(Page()->GetPageAttributes()->m_nScrollDivisor, c.divisor);
        const CSize client = View_()->GetClientSize();
        const int d = c.divisor;
        EXPECT_EQ(View_()->GetTotalSize(), CSize(doc.cx, (client.cy * (d - 1) + doc.cy) / d));
        CSize docSize;
        View_()->GetDocSize(&docSize);
        EXPECT_EQ(docSize.cy, View_()->GetTotalSize().cy * d);
        View_()->ScrollTo(0, 9000);
        CPoint at;
        View_()->GetScrollPos(&at);
        EXPECT_EQ(at.y, std::min(9000 / d, View_()->verticalScrollBar()->maximum()) * d);
        CPoint doc0;
        Wnd()->WindowToDoc(&doc0, 5, 7);
        EXPECT_EQ(doc0, CPoint(5 + at.x, 7 + at.y));
    }
}

TEST_F(View, APageNarrowerThanTheViewIsCentred) {
    // 40 x 40 mm: 2267 + 400 twips = 177 pixels across, 177 down: no scroll bar.
    Doc()->m_nPageWidth = 40;
    Doc()->m_nPageHeight = 25;
    Page()->Reflow();
    Page()->Layout(TRUE);
    View_()->KeepScrollPosition();
    Settle();
    const CSize client = View_()->GetClientSize();
    const CSize doc = DocPixels();
    const CRect placed = Wnd()->GetWindowRect();
    EXPECT_EQ(placed.Size(), doc);
    EXPECT_EQ(placed.left, (client.cx + BarExtent() - doc.cx) / 2)
        << "no vertical bar: the correction counts negative";
    EXPECT_EQ(placed.top, (client.cy - doc.cy) / 2);
    EXPECT_EQ(View_()->GetScrollPosition(), CPoint(0, 0));
}

TEST_F(View, AResizeThatMakesThePageFitScrollsToTheTop) {
    View_()->ScrollTo(0, 400);
    ASSERT_GT(View_()->GetScrollPosition().y, 0);
    m_ctrl.resize(1000, 1400);
    Settle();
    EXPECT_EQ(View_()->GetScrollPosition().y, 0);
    EXPECT_GE(Wnd()->GetWindowRect().left, 0);
}

TEST_F(View, TheWheelScrollsUnlessThisSideFollowsInFullSync) {
    struct Case {
        BOOL right;
        int syncMode;
        bool scrolls;
    };
    const Case cases[] = {{FALSE, 2, false}, {FALSE, 1, true}, {FALSE, 0, true}, {TRUE, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.right << " " << c.syncMode);
        m_ctrl.SetEnable(c.right);
        m_ctrl.m_nSyncMode = c.syncMode;
        View_()->ScrollTo(0, 0);
        EXPECT_TRUE(View_()->OnMouseWheel(0, -120, CPoint(10, 10)));
        EXPECT_EQ(View_()->GetScrollPosition().y, c.scrolls ? 120 : 0);
    }
    EXPECT_EQ(m_ctrl.HasNextMessage(), -1) << "only the handshake: the scroll commands come later";
}

// Dragging a scroll bar's thumb tells the peer where the view ended, once, when the thumb is
// released.
TEST_F(View, AThumbDragSendsOneScrollRatioWhenReleased) {
    m_ctrl.SetEnable(1);
    for (const bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal);
        QScrollBar* bar =
            horizontal ? View_()->horizontalScrollBar() : View_()->verticalScrollBar();
        if (horizontal)
            m_ctrl.resize(300, 500);
        Settle();
        ASSERT_GT(bar->maximum(), 40);
        const int first = m_ctrl.GetCommandQueue()->GetCount();
        bar->setSliderDown(true);
        for (const int step : {10, 20, 40})
            bar->setSliderPosition(step);
        const auto ratios = [&] {
            return horizontal
                       ? vzxtest::QueuedSince<CCmdHScrollRatio>(m_ctrl.GetCommandQueue(), first)
                             .size()
                       : vzxtest::QueuedSince<CCmdVScrollRatio>(m_ctrl.GetCommandQueue(), first)
                             .size();
        };
        EXPECT_EQ(ratios(), 0u) << "none while the thumb is held";
        bar->setSliderDown(false);
        EXPECT_EQ(ratios(), 1u);
        const CPoint scroll = View_()->GetScrollPosition();
        EXPECT_EQ(horizontal ? scroll.x : scroll.y, 40);
    }
}

TEST_F(View, EnsureVisibleScrollsByTheMargins) {
    m_ctrl.SetEnable(1);
    const CSize client = View_()->GetClientSize();
    const int bottom = View_()->verticalScrollBar()->maximum();
    struct Case {
        const char* what;
        CPoint point;
        int startY;
        int expectedY;
    };
    const Case cases[] = {
        {"within twice the margin of the top", {100, 60}, 300, 0},
        {"above the view", {100, 200}, 300, 200 - 32},
        {"below the view", {100, 900}, 0, 900 + 64 - client.cy},
        {"near the end of the document", {100, DocPixels().cy - 40}, 0, bottom},
        {"already visible", {100, 300}, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View_()->ScrollTo(0, c.startY);
        Wnd()->EnsureVisible(c.point.x, c.point.y);
        EXPECT_EQ(View_()->GetScrollPosition().y, c.expectedY);
    }
    // The follower in asynchronous mode never scrolls.
    m_ctrl.SetEnable(0);
    m_ctrl.m_nSyncMode = 0;
    View_()->ScrollTo(0, 0);
    Wnd()->EnsureVisible(100, 900);
    EXPECT_EQ(View_()->GetScrollPosition().y, 0);
}

// On a page long enough for a scroll divisor the window shows document pixels from the position
// times the divisor; a point made visible lands inside it with the margins, whichever way the
// window has to move.
TEST_F(View, EnsureVisibleOnALongPageShowsThePoint) {
    m_ctrl.SetEnable(1);
    struct Case {
        const char* what;
        int pageHeightMm;
        int startY; // document pixels
        int pointY;
        int expectedY; // the window's top in document pixels after
    };
    const int c = View_()->GetClientSize().cy;
    const Case cases[] = {
        {"several windows below", 7937, 0, c + 4936, 5000},
        {"just below the window", 7937, 0, c + 100, 164},
        {"below, rounded up to a unit", 7937, 0, c + 101, 166},
        {"below, divisor 3, rounded up", 20000, 3000, c + 8937, 9003},
        {"well above", 7937, 20000, 6000, 5968},
        {"above, divisor 3, rounded down", 20000, 20001, 20002, 19968},
        {"inside, near the bottom edge", 7937, 10000, 10000 + c - 64, 10000},
        {"within twice the margin of the top", 7937, 10000, 60, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Doc()->m_nPageHeight = k.pageHeightMm;
        View_()->UpdateScrollSizes();
        ASSERT_GT(Page()->GetPageAttributes()->m_nScrollDivisor, 1);
        View_()->ScrollTo(0, k.startY);
        Wnd()->EnsureVisible(100, k.pointY);
        CPoint shown;
        View_()->GetScrollPos(&shown);
        EXPECT_EQ(shown.y, k.expectedY);
        EXPECT_LE(shown.y, k.pointY);
        EXPECT_LT(k.pointY, shown.y + c);
    }
    // Near the end of a long page the window goes to the bottom.
    View_()->ScrollTo(0, 0);
    Wnd()->EnsureVisible(100, DocPixels().cy - 40);
    EXPECT_EQ(View_()->GetScrollPosition().y, View_()->verticalScrollBar()->maximum());
}

TEST_F(View, MorePagesKeepTheRelativeScrollPosition) {
    CWordPageSet* page = Page();
    View_()->ScrollTo(0, 300);
    const int before = View_()->GetScrollPosition().y;
    AddShapeOnPage(2);
    ASSERT_EQ(page->GetPageCount(), 3);
    Wnd()->Refresh();
    EXPECT_EQ(View_()->GetTotalSize().cy, DocPixels().cy);
    const CSize now = DocPixels();
    EXPECT_EQ(View_()->GetScrollPosition().y,
              static_cast<int>(static_cast<double>(now.cy) * before / ((16270 + 400) / 15)));
}

// What the page window shows, as painted by the paints that are due, with the caret in the
// shown half of its blink: its timer may flip it between two pictures.
QImage Shown(CWordPageWnd* wnd) {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    CPageCaret& caret = wnd->GetCaret();
    caret.SetPos(caret.GetRect().left, caret.GetRect().top);
    return wnd->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// On a board of several pages, each window row just inside the pages' left edges is white where
// a page is and grey between pages, wherever the view is scrolled: the first page drawn is
// found without going through the pages above it, and none that shows is left out.
TEST_F(View, EveryPageThatShowsIsDrawnAtAnyScrollPosition) {
    CWordPageSet* page = Page();
    AddShapeOnPage(5);
    ASSERT_EQ(page->GetPageCount(), 6);
    Wnd()->Refresh();
    const auto pageRect = [&](int index) {
        CRect twips;
        page->GetPageRect(&twips, index);
        CRect pixels;
        Doc()->TwipsToPixelsRect(&pixels, twips.left, twips.top, twips.right, twips.bottom);
        return pixels;
    };
    const CRect second = pageRect(1);
    const CRect third = pageRect(2);
    // The top, a page's middle, the gap between the second and third pages in the middle of
    // the window, and the end.
    const int positions[] = {0, second.top + 200, (second.bottom + third.top) / 2 - 200, 1 << 20};
    for (const int wanted : positions) {
        View_()->ScrollTo(0, wanted);
        Wnd()->Refresh();
        const QImage shown = Shown(Wnd());
        CPoint scroll;
        View_()->GetScrollPos(&scroll);
        const int x = pageRect(0).left - scroll.x + 3;
        int whiteRows = 0;
        int greyRows = 0;
        for (int y = 0; y < shown.height(); ++y) {
            bool onPage = false;
            for (int i = 0; i < page->GetPageCount(); ++i)
                onPage = onPage ||
                         (y + scroll.y >= pageRect(i).top && y + scroll.y < pageRect(i).bottom);
            const QRgb expected = onPage ? qRgb(255, 255, 255) : qRgb(128, 128, 128);
            ASSERT_EQ(shown.pixel(x, y), expected) << "scrolled to " << scroll.y << ", row " << y;
            (onPage ? whiteRows : greyRows) += 1;
        }
        EXPECT_GT(whiteRows, 0) << scroll.y;
        if (wanted != 0 && wanted != second.top + 200) {
            EXPECT_GT(greyRows, 0) << scroll.y;
        }
    }
}

// A yellow ellipse with a black outline that the text flows around on both sides, 1800 by
// 1200 twips with its top left at origin.
void AddWrappedEllipse(CWordPageSet* page, CPoint origin = CPoint(5200, 1500)) {
    auto shape = CreateShape(0x300A, page->GetItems());
    shape->ChangePoints().Add(0, 0);
    shape->ChangePoints().Add(1800, 1200);
    shape->SetRect(origin.x, origin.y, origin.x + 1800, origin.y + 1200);
    shape->SetLineStyle(2);
    shape->SetLineColor(0x000000);
    shape->SetFillStyle(1001);
    shape->SetFillColor(0x00FFFF);
    shape->SetWrap(3);
    page->GetItems()->Add(std::move(shape));
}

// The page's text, laid out, the caret at its end.
void PutText(CWordPageSet* page, const char16_t* text) {
    page->CTextBlock::InsertText(text, CCharFormat(), u"SimSun", u"Times New Roman");
    page->SetCaret(page->GetCaret());
    page->Relayout();
}

// Paints the window whole, makes the edit, and expects the part it paints again to leave every
// pixel as a whole repaint then paints it.
void ExpectEditPaintsAsAWholeRepaint(CWordPageWnd* wnd, const std::function<void()>& edit) {
    wnd->Refresh();
    Shown(wnd);
    edit();
    const QImage edited = Shown(wnd);
    wnd->Refresh();
    const QImage whole = Shown(wnd);
    ASSERT_EQ(edited.size(), whole.size());
    if (edited == whole)
        return;
    int differing = 0;
    QPoint first;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            if (edited.pixel(x, y) != whole.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
        }
    }
    EXPECT_EQ(differing, 0) << "pixels differ, the first at " << first.x() << "," << first.y();
}

// The caret alone at element index of the page text, which holds the keyboard.
void PutCaret(CWordPageSet* page, int index) {
    page->GetItems()->ClearSelection();
    page->GetPageAttributes()->SetActiveText(page);
    page->ChangeCaret().m_nIndex = index;
    page->SetAnchor(page->GetCaret());
    page->SetCaret(page->GetCaret());
}

void SetSize(CWordPageSet* page, int first, int end, WORD size) {
    for (int i = first; i < end; ++i)
        page->GetElement(i)->ChangeFormat().m_nSize = size;
}

// A page with text, an ellipse the text flows around and a picture, painted by the page
// window; compared with tests/data/board-page.png pixel for pixel.
TEST_F(View, PaintsThePageLikeTheGoldenPicture) {
    CWordPageSet* page = Page();
    AddWrappedEllipse(page);

    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    QPainter(&picture).fillRect(0, 0, 12, 8, QColor(255, 0, 0));
    const CString path = GetTempFolder() + u"render-picture.png";
    ASSERT_TRUE(picture.save(path.ToQString(), "PNG"));
    auto image = std::make_unique<CImageItem>(Doc(), page->GetItems(), path, u"picture-1");
    image->SetRect(1600, 3000, 1600 + 24 * 15, 3000 + 16 * 15);
    image->OnCreated();
    page->GetItems()->Add(std::move(image));

    PutText(page, u"VornaZx board page: text flows around the ellipse on its "
                  u"right and left. \u767d\u677f\u4e0a\u7684\u6587\u5b57\u3002"
                  u"\nA second paragraph follows.");
    Wnd()->Refresh();
    const QImage painted = Wnd()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage actual = painted.copy(0, 0, 640, 260);
    const QString goldenPath = QString::fromStdString(vzxtest::TestDataPath("board-page.png"));
    if (qEnvironmentVariableIsSet("VZX_UPDATE_GOLDEN"))
        actual.save(goldenPath, "PNG");
    const QImage golden = QImage(goldenPath).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(golden.size(), actual.size())
        << "missing golden picture " << goldenPath.toStdString();
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != golden.pixel(x, y)) {
                actual.save(CString(GetTempFolder() + u"board-page-actual.png").ToQString());
                FAIL() << "first difference at (" << x << ", " << y << ")";
            }
        }
    }
}

// Overlapping items paint layer after layer, and items of one layer in the list's order: a
// higher layer listed first still covers a lower one listed after it, whole or in part.
TEST_F(View, OverlappingItemsPaintLayerAfterLayerInListOrder) {
    CWordPageSet* page = Page();
    const auto add = [page](const CRect& rect, BYTE layer, COLORREF fill) {
        auto shape = CreateShape(0x300C, page->GetItems());
        shape->ChangePoints().Add(0, 0);
        shape->ChangePoints().Add(rect.Width(), rect.Height());
        shape->SetRect(rect.left, rect.top, rect.right, rect.bottom);
        shape->SetFillStyle(1001);
        shape->SetFillColor(fill);
        shape->SetLayer(layer);
        page->GetItems()->Add(std::move(shape));
    };
    add(CRect(2000, 2000, 5000, 4000), 9, RGB(255, 0, 0));
    add(CRect(2000, 2000, 5000, 4000), 8, RGB(0, 0, 255));
    add(CRect(3000, 2500, 4000, 3500), 9, RGB(0, 255, 0));
    const auto at = [this](int x, int y) {
        CPoint pixel;
        Doc()->TwipsToPixelsPt(&pixel, x, y);
        CPoint scroll;
        View_()->GetScrollPos(&scroll);
        return QPoint(pixel.x - scroll.x, pixel.y - scroll.y);
    };
    struct Probe {
        const char* name;
        QPoint pixel;
        QRgb color;
    };
    const Probe probes[] = {{"the higher layer over the lower", at(2300, 2300), qRgb(255, 0, 0)},
                            {"the later item of a layer", at(3500, 3000), qRgb(0, 255, 0)}};
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole" : "in part");
        Wnd()->Refresh();
        Shown(Wnd());
        if (!whole)
            Wnd()->RefreshArea(CRect(2200, 2200, 3600, 3200));
        const QImage shown = Shown(Wnd());
        for (const Probe& probe : probes) {
            SCOPED_TRACE(probe.name);
            EXPECT_EQ(shown.pixel(probe.pixel), probe.color);
        }
    }
}

// Edits at the caret paint only the area they change; every pixel of the window must still be
// the one a whole repaint gives: in wrapped paragraphs beside an ellipse the text flows
// around, across a paragraph split and merge, undoing and redoing such edits, and in a table
// cell with and without the row growing.
TEST_F(View, EditsPaintWhatAWholeRepaintShows) {
    CWordPageSet* page = Page();
    AddWrappedEllipse(page);
    CTableItem* table = AddTable(page, CPoint(1500, 4200));
    PutText(page, u"The first paragraph is long enough to wrap around the ellipse "
                  u"on its right and to go on below it.\n"
                  u"\u767d\u677f\u4e0a\u7684\u6587\u5b57\u3002\nThe last one.");

    const auto caretAt = [&](int index) {
        page->GetItems()->ClearSelection();
        page->GetPageAttributes()->SetActiveText(page);
        page->ChangeCaret().m_nIndex = index;
        page->SetAnchor(page->GetCaret());
        page->SetCaret(page->GetCaret());
    };
    const auto inCell = [&] {
        table->SetSelected(1);
        table->GetModel()->SetSelection(CCellPos(1, 1), CCellPos(1, 1));
        table->GetModel()->UpdateFocusCell();
    };
    const auto type = [&](const char16_t* text) { TypeAtCaret(page, text); };
    const auto backspace = [&] { page->Backspace(); };
    const auto undo = [&] { page->Undo(); };
    const auto redo = [&] { page->Redo(); };
    // Each case places the caret (a whole repaint shows that), then edits.
    struct Case {
        const char* name;
        std::function<void()> place;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"a letter inside the wrapped paragraph", [&] { caretAt(10); }, [&] { type(u"x"); }},
        {"a word that moves the wrap", [&] { caretAt(20); }, [&] { type(u"wider words "); }},
        {"a paragraph split", [&] { caretAt(30); }, [&] { type(u"\r"); }},
        {"a backspace joining it again", [] {}, backspace},
        {"a letter at the end", [&] { caretAt(page->GetCount() - 1); }, [&] { type(u"!"); }},
        {"an undo of a letter",
         [&] {
             caretAt(12);
             type(u"y");
         },
         undo},
        {"an undo that moves the wrap back",
         [&] {
             caretAt(20);
             type(u"wider words ");
         },
         undo},
        {"an undo of a paragraph split",
         [&] {
             caretAt(35);
             type(u"\r");
         },
         undo},
        {"an undo that moves the next paragraphs up",
         [&] {
             caretAt(60);
             type(u"\r\r");
         },
         undo},
        {"a redo of a letter",
         [&] {
             caretAt(12);
             type(u"w");
             undo();
         },
         redo},
        {"a redo of two new paragraphs",
         [&] {
             caretAt(60);
             type(u"\r\r");
             undo();
         },
         redo},
        {"an undo with the caret elsewhere",
         [&] {
             caretAt(8);
             type(u"z");
             caretAt(60);
         },
         undo},
        {"a letter in a cell", inCell, [&] { type(u"\u5b57"); }},
        {"a backspace in the cell", [] {}, backspace},
        {"a cell's row growing", [] {}, [&] { type(u"\r\r\rtaller"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.place();
        ExpectEditPaintsAsAWholeRepaint(Wnd(), c.edit);
    }
}

// A paragraph mark typed before a large word beside a table lets the words before it move up
// beside the table, above the paragraph they were in; undoing and redoing it, and joining the
// paragraphs again, move them back and forth. Text on the table's right (wrap 2) or on both
// sides (wrap 3).
TEST_F(View, TextThatMovesUpBesideATableIsPaintedAgain) {
    CWordPageSet* page = Page();
    CTableItem* table = AddTable(page, CPoint(1500, 1200));
    for (const BYTE wrap : {2, 3}) {
        SCOPED_TRACE(testing::Message() << "wrap " << int{wrap});
        table->SetWrap(wrap);
        page->SelectAll();
        page->Delete();
        PutText(page, u"first\nsmall words BIG\nlast line");
        const int big = 18;
        SetSize(page, big, big + 3, 720);
        page->Relayout();
        PutCaret(page, big);
        const int wordsTop = page->GetElement(6)->GetLineTop();
        ExpectEditPaintsAsAWholeRepaint(Wnd(), [&] {
            page->InsertText(u"\r", u"Times New Roman", u"SimSun",
                             page->GetPageAttributes()->m_charFormat);
        });
        ASSERT_LT(page->GetElement(6)->GetLineTop(), wordsTop);
        ExpectEditPaintsAsAWholeRepaint(Wnd(), [&] { page->Undo(); });
        ExpectEditPaintsAsAWholeRepaint(Wnd(), [&] { page->Redo(); });
        ExpectEditPaintsAsAWholeRepaint(Wnd(), [&] { page->Backspace(); });
    }
}

// A paragraph set in a size below the smallest the size list offers (1 to 3 points, as an
// imported text or a peer may bring): its mark, which takes the size of the letter before it,
// has a picture that stands higher than the line. Joining the paragraph to the next with
// Backspace, and undoing that, paint the picture away and back.
TEST_F(View, AMarkSmallerThanItsPictureIsPaintedAwayAndBack) {
    CWordPageSet* page = Page();
    for (const WORD size : {20, 40, 60}) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        page->SelectAll();
        page->Delete();
        PutText(page, u"first line\nx\nlast line");
        SetSize(page, 11, 13, size);
        page->Relayout();
        PutCaret(page, 13);
        ExpectEditPaintsAsAWholeRepaint(Wnd(), [&] { page->Backspace(); });
        ExpectEditPaintsAsAWholeRepaint(Wnd(), [&] { page->Undo(); });
    }
}

// Whatever line lies just below the window's bottom edge (here, every other one a letter in 1
// point, whose mark's picture reaches above the line) shows in the window alike after a whole
// repaint and after a partial one that reaches the bottom (a new paragraph moves the text
// below it).
TEST_F(View, ALineJustBelowTheWindowReachesIntoItAlike) {
    CWordPageSet* page = Page();
    std::u16string text;
    for (int i = 0; i < 40; ++i)
        text += u"a line of the page\nx\n";
    PutText(page, text.c_str());
    for (int i = 19; i < page->GetCount(); i += 21)
        SetSize(page, i, i + 2, 20);
    page->Relayout();
    for (int offset = 0; offset < 36; offset += 3) {
        SCOPED_TRACE(testing::Message() << "scrolled " << offset);
        PutCaret(page, 5 * 21 + 6);
        View_()->ScrollTo(0, page->GetElement(5 * 21)->GetLineTop() / 15 - 150 + offset);
        ExpectEditPaintsAsAWholeRepaint(Wnd(), [&] {
            page->InsertText(u"\r", u"Times New Roman", u"SimSun",
                             page->GetPageAttributes()->m_charFormat);
        });
        page->Undo();
    }
}

// A text box whose text is taller than its frame paints the text on past the frame, over the
// page text below it. An edit of that page text, whose area does not reach the frame, paints
// the box's text there again; and a window scrolled past the frame shows the text as it stands.
TEST_F(View, TextPastATextBoxsFrameIsPaintedWhereItReaches) {
    CWordPageSet* page = Page();
    std::u16string lines;
    for (int i = 0; i < 30; ++i)
        lines += u"a line of the page\n";
    PutText(page, lines.c_str());
    std::u16string boxed = u"boxed words that run on far below the frame of their box,";
    for (int i = 0; i < 30; ++i)
        boxed += u" line after line";
    CTextBoxItem* box = vzxtest::AddTextBox(*Doc(), boxed.c_str());
    box->SetVAlign(16);
    box->AlignText();
    page->Relayout();
    const CRect frame = box->GetRect();
    const int textBottom = frame.top + box->GetTextOrigin().y +
                           static_cast<CBoxTextBlock*>(box->GetText())->GetContentHeight();
    ASSERT_GT(textBottom, frame.bottom + 2000) << "the text runs on 133 pixels below the frame";
    // A paragraph of the page text whose rows lie under the box's text, well below the frame.
    int under = 0;
    while (page->GetElement(under)->GetLineTop() < frame.bottom + 1200)
        ++under;
    ASSERT_LT(page->GetElement(under)->GetLineTop(), textBottom - 600);
    const auto type = [&](const char16_t* text) { TypeAtCaret(page, text); };
    using Case = NamedEdit;
    const Case cases[] = {
        {"a letter", [&] { type(u"x"); }},
        {"a paragraph mark", [&] { type(u"\r"); }},
        {"a backspace", [&] { page->Backspace(); }},
        {"an undo", [&] { page->Undo(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutCaret(page, under + 2);
        ExpectEditPaintsAsAWholeRepaint(Wnd(), c.edit);
    }
    // The caret at the top, away from the rows compared.
    PutCaret(page, 0);
    View_()->ScrollTo(0, 0);
    Wnd()->Refresh();
    const QImage top = Shown(Wnd());
    const int scrolled = Doc()->TwipsToPixels(frame.bottom) + 40;
    View_()->ScrollTo(0, scrolled);
    Wnd()->Refresh();
    const QImage past = Shown(Wnd());
    ASSERT_EQ(View_()->GetScrollPosition().y, scrolled);
    const int bottom = Doc()->TwipsToPixels(textBottom) + 4 - scrolled;
    int differing = 0;
    for (int y = 0; y < bottom; ++y) {
        for (int x = 0; x < past.width(); ++x)
            differing += past.pixel(x, y) != top.pixel(x, y + scrolled);
    }
    EXPECT_EQ(differing, 0) << "the rows of the box's text below the frame, scrolled to the top";
}

// Letters typed one by one in a table cell until they wrap, and taken back with Backspace: the
// paragraph mark after a line that fills the cell hangs past the cell's right edge, where the
// cell's area alone would leave it half painted.
TEST_F(View, AMarkHangingPastACellsEdgeIsPaintedAlike) {
    CWordPageSet* page = Page();
    CTableItem* table = AddTable(page, CPoint(1500, 1200));
    table->SetSelected(1);
    table->GetModel()->SetSelection(CCellPos(0, 1), CCellPos(0, 1));
    table->GetModel()->UpdateFocusCell();
    // The mark after the y stands past the cell's edge.
    const std::u16string letters = u"cellcellxy c";
    for (size_t i = 0; i < letters.size() && !HasFailure(); ++i) {
        SCOPED_TRACE(testing::Message() << "letter " << i);
        ExpectEditPaintsAsAWholeRepaint(Wnd(), [&] {
            page->InsertText(letters.substr(i, 1).c_str(), u"Times New Roman", u"SimSun",
                             page->GetPageAttributes()->m_charFormat);
        });
    }
    for (size_t i = 0; i < letters.size() && !HasFailure(); ++i) {
        SCOPED_TRACE(testing::Message() << "backspace " << i);
        ExpectEditPaintsAsAWholeRepaint(Wnd(), [&] { page->Backspace(); });
    }
}

// The marks of empty paragraphs take the format of the last letter before them: a plain letter
// typed after a large word makes all their lines less tall and moves the text below them up, past
// the paragraphs around the caret; its undo, redo and Backspace move them back and forth.
TEST_F(View, EmptyLinesAfterAnEditedWordArePaintedAlike) {
    CWordPageSet* page = Page();
    PutText(page, u"plain BIG\n\n\n\nnext");
    SetSize(page, 6, 9, 720);
    page->Relayout();
    const auto plainAt = [page](int index) {
        PutCaret(page, index);
        page->GetPageAttributes()->m_charFormat.m_nSize = CCharFormat().m_nSize;
    };
    using Case = NamedEdit;
    const Case cases[] = {
        {"a plain letter after the large word",
         [&] {
             plainAt(9);
             TypeAtCaret(page, u"x");
         }},
        {"its undo", [&] { page->Undo(); }},
        {"its redo", [&] { page->Redo(); }},
        {"its backspace",
         [&] {
             PutCaret(page, 10);
             page->Backspace();
         }},
        {"a plain paragraph mark over the large word",
         [&] {
             plainAt(9);
             page->SetSelection(CTextPosition(9, page->GetName()),
                                CTextPosition(6, page->GetName()));
             TypeAtCaret(page, u"\r");
         }},
        {"its undo", [&] { page->Undo(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectEditPaintsAsAWholeRepaint(Wnd(), c.edit);
    }
}

// Keys typed at the start of a paragraph and undone at once: the undo lays that paragraph out
// from its start and leaves the lines before it be, so only its own elements (and the mark
// before it) are compared before and after. One-line paragraphs, where the first character is
// the only thing left of the rest of the line, after a short line, an empty paragraph and a
// large word, in slanted letters whose ink reaches left of their boxes.
TEST_F(View, UndosOfKeysAtAParagraphsStartPaintWhatAWholeRepaintShows) {
    CWordPageSet* page = Page();
    PutText(page, u"a line\n\u767d\u677f\u4e0a\u7684\u5b57\n\njiffy words\nBIG\nwords after");
    SetSize(page, 26, 29, 720);
    for (int i = 0; i < page->GetCount(); ++i)
        page->GetElement(i)->ChangeFormat().m_bItalic = i >= 15 ? 1 : 0;
    page->Relayout();
    const auto paragraphStarts = [page] {
        std::vector<int> starts{0};
        for (int i = 0; i + 1 < page->GetCount(); ++i) {
            if (page->GetElement(i)->GetKind() == kElemParagraph)
                starts.push_back(i + 1);
        }
        return starts;
    };
    const char16_t* keys[] = {u"\u5b57", u"j", u" ", u"ab "};
    const std::vector<int> starts = paragraphStarts();
    for (const int start : starts) {
        for (const char16_t* key : keys) {
            SCOPED_TRACE(testing::Message() << "paragraph at " << start << ", key "
                                            << QString::fromUtf16(key).toStdString());
            PutCaret(page, start);
            TypeAtCaret(page, key);
            ExpectEditPaintsAsAWholeRepaint(Wnd(), [&] { page->Undo(); });
        }
    }
}

// An edit hides the caret, and the repaint of what it changed places and shows it again. An
// area that misses the window (the peer's edit far down the page, an undo whose change lies
// past the window's right edge) leaves nothing to repaint there, and the caret must still come
// back where a whole repaint shows it.
TEST_F(View, AnEditWhoseAreaMissesTheWindowShowsTheCaretAgain) {
    CWordPageSet* page = Page();
    std::u16string text;
    for (int i = 0; i < 80; ++i)
        text += u"words on a line\n";
    PutText(page, text.c_str());
    PutCaret(page, 3);
    CRect page0;
    page->GetPageRect(&page0, 0);
    struct Area {
        const char* name;
        CRect twips;
    };
    const Area areas[] = {
        {"far below the window", CRect(page0.left, page0.bottom - 400, page0.right, page0.bottom)},
        {"past the window's right edge", CRect(40000, 0, 41000, 600)},
    };
    for (const Area& area : areas) {
        SCOPED_TRACE(area.name);
        ExpectEditPaintsAsAWholeRepaint(Wnd(), [&] {
            Wnd()->HideCaret();
            Wnd()->RefreshEdited(area.twips);
        });
    }
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// The bytes the heap has handed out and not taken back; the sanitizers' allocator replaces
// glibc's, whose own figures then stay at zero.
size_t HeapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Keys typed amid styled text repaint only where the text paints otherwise, and that must still
// give every pixel a whole repaint gives: slanted letters reaching over their neighbours,
// underlines, letters drawn as one centred string (a letter in a word, kerned pairs), lines
// that move whole (centred, right-aligned, justified), a large letter that makes its line
// taller, at a word's middle and end, at a line's start and at a paragraph's end (also of the
// paragraph before the last).
TEST_F(View, KeysAmidStyledTextPaintWhatAWholeRepaintShows) {
    CWordPageSet* page = Page();
    PutText(page, u"AVATAR fjord To jiffy WAVE italic words run over the end of the line and "
                  u"on, Tea off.\n\u767d\u677f\u4e0a\u7684\u5b57\u3002\nThe last line.");
    // Each look set on the whole text over plain 30-point letters, with an alignment.
    struct Look {
        const char* name;
        BYTE italic;
        BYTE letterItalic;
        BYTE bold;
        BYTE underline;
        BYTE alignment;
    };
    const Look looks[] = {
        {"plain, left", 0, 0, 0, 0, CParaFormat::alignLeft},
        {"italic, left", 1, 0, 0, 0, CParaFormat::alignLeft},
        {"italic, justified", 1, 0, 0, 0, CParaFormat::alignJustify},
        {"letters italic, underlined, centred", 0, 1, 0, CCharFormat::underlineSingle,
         CParaFormat::alignCenter},
        {"letters italic, underlined, right", 0, 1, 0, CCharFormat::underlineSingle,
         CParaFormat::alignRight},
        {"bold, double underline, justified", 0, 0, 1, CCharFormat::underlineDouble,
         CParaFormat::alignJustify},
        {"bold italic, dotted underline, centred", 1, 0, 1, CCharFormat::underlineDotted,
         CParaFormat::alignCenter},
    };
    // Before the last letter of "AVATAR", at the end of "jiffy", at the start of the second
    // line, at the end of the first paragraph.
    const auto secondLine = [page] {
        for (int i = 1; i < page->GetCount(); ++i) {
            if (page->GetElement(i)->GetLineTop() != page->GetElement(0)->GetLineTop())
                return i;
        }
        return 0;
    };
    const auto paragraphEnd = [page](int paragraph) {
        for (int i = 0, found = 0; i < page->GetCount(); ++i) {
            if (page->GetElement(i)->GetKind() == kElemParagraph && found++ == paragraph)
                return i;
        }
        return 0;
    };
    // The end of the paragraph before the last: no text after the last one tells whether the
    // last moved.
    const std::function<int()> places[] = {[] { return 5; }, [] { return 21; }, secondLine,
                                           [&] { return paragraphEnd(0); },
                                           [&] { return paragraphEnd(1); }};
    const auto type = [page](const char16_t* text) { TypeAtCaret(page, text); };
    using Key = NamedEdit;
    const Key keys[] = {
        {"f", [&] { type(u"f"); }},
        {"V", [&] { type(u"V"); }},
        {"a Chinese character", [&] { type(u"\u4e2d"); }},
        {"a space", [&] { type(u" "); }},
        {"a backspace", [&] { page->Backspace(); }},
        {"a large letter",
         [&] {
             page->GetPageAttributes()->m_charFormat.m_nSize = 720;
             type(u"W");
         }},
    };
    // In 30 points, where a slanted letter reaches well past the margin a repaint adds, and at
    // a scale where drawn strings round otherwise than their laid-out room.
    SetSize(page, 0, page->GetCount(), 600);
    page->GetPageAttributes()->m_dScale = 1.3;
    View_()->UpdateScrollSizes();
    for (const Look& look : looks) {
        for (int i = 0; i < page->GetCount(); ++i) {
            CCharFormat& format = page->GetElement(i)->ChangeFormat();
            format.m_bItalic = look.italic;
            format.m_bLetterItalic = look.letterItalic;
            format.m_bBold = look.bold;
            format.m_nUnderline = look.underline;
        }
        page->CTextBlock::SetAlignment(TRUE, look.alignment);
        page->Relayout();
        for (size_t place = 0; place < std::size(places); ++place) {
            for (const Key& key : keys) {
                SCOPED_TRACE(testing::Message()
                             << look.name << ", place " << place << ", " << key.name);
                PutCaret(page, places[place]());
                ExpectEditPaintsAsAWholeRepaint(Wnd(), key.edit);
                page->Undo();
            }
        }
    }
}

// What the page window shows without the caret, whose place an edit moves.
QImage ShownWithoutCaret(CWordPageWnd* wnd) {
    Shown(wnd);
    wnd->GetCaret().Hide();
    const QImage shown = Shown(wnd);
    wnd->GetCaret().Show();
    return shown;
}

// The pixels where two pictures differ, outside the area from left to the right edge and
// top to bottom (window pixels): how many, and the leftmost.
struct Outside {
    int count = 0;
    QPoint leftmost;
};
Outside DifferingOutside(const QImage& a, const QImage& b, int left, int top, int bottom) {
    Outside outside;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y) || (x >= left && y >= top && y < bottom))
                continue;
            if (outside.count++ == 0 || x < outside.leftmost.x())
                outside.leftmost = QPoint(x, y);
        }
    }
    return outside;
}

// Large slanted glyphs whose ink lies out of their boxes (an italic j's tail and a slash's
// foot reach left under the glyph before, an f's head right over the one after): a key typed or
// deleted beside them changes pixels only inside the area the edit names (window pixels,
// without the margin a repaint adds), and its repaint of that area gives every pixel a whole
// repaint gives.
TEST_F(View, KeysBesideInkFarOutOfItsBoxesChangeOnlyTheAreaTheyName) {
    CWordPageSet* page = Page();
    PutText(page, u"of f j /x.");
    SetSize(page, 0, page->GetCount(), 1440);
    for (int i = 0; i < page->GetCount(); ++i)
        page->GetElement(i)->ChangeFormat().m_bItalic = 1;
    page->GetPageAttributes()->m_dScale = 2;
    View_()->UpdateScrollSizes();
    page->Relayout();
    struct Key {
        const char* name;
        int place;
        std::function<void()> edit;
    };
    const auto type = [page](const char16_t* text) {
        CCharFormat& format = page->GetPageAttributes()->m_charFormat;
        format.m_nSize = 1440;
        format.m_bItalic = 1;
        TypeAtCaret(page, text);
    };
    const Key keys[] = {
        {"a space before f", 3, [&] { type(u" "); }},
        {"a letter before f", 3, [&] { type(u"a"); }},
        {"a space before j", 5, [&] { type(u" "); }},
        {"a backspace before j", 5, [&] { page->Backspace(); }},
        {"a space before the slash", 7, [&] { type(u" "); }},
        {"a letter after of", 2, [&] { type(u"x"); }},
        {"a space after f", 4, [&] { type(u" "); }},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        PutCaret(page, key.place);
        Wnd()->Refresh();
        const QImage before = ShownWithoutCaret(Wnd());
        CPoint scroll;
        View_()->GetScrollPos(&scroll);
        const CTextEditArea area(page, page, true);
        key.edit();
        const QImage edited = Shown(Wnd());
        const std::optional<CRect> changed = area.Changed();
        Wnd()->Refresh();
        const QImage whole = Shown(Wnd());
        const QImage wholeWithoutCaret = ShownWithoutCaret(Wnd());
        CPoint after;
        View_()->GetScrollPos(&after);
        ASSERT_EQ(after, scroll);
        ASSERT_TRUE(changed);
        const int left = Doc()->TwipsToPixels(changed->left) - scroll.x;
        const int top = Doc()->TwipsToPixels(changed->top) - scroll.y;
        const int bottom = Doc()->TwipsToPixels(changed->bottom) - scroll.y;
        const Outside outside = DifferingOutside(before, wholeWithoutCaret, left, top, bottom);
        EXPECT_EQ(outside.count, 0) << "the area from " << left << "," << top << " to row "
                                    << bottom << "; the leftmost pixel outside at "
                                    << outside.leftmost.x() << "," << outside.leftmost.y();
        const Outside repainted = DifferingOutside(edited, whole, INT_MAX, 0, 0);
        EXPECT_EQ(repainted.count, 0) << "pixels differ from a whole repaint, the leftmost at "
                                      << repainted.leftmost.x() << "," << repainted.leftmost.y();
        page->Undo();
    }
}

// How many edits each seed's run makes: the sanitizers' build runs the same seeds shorter.
int RandomEditCount() {
#if defined(__SANITIZE_ADDRESS__)
    return 30;
#else
    return 100;
#endif
}

// Random runs of edits on a page with text beside a table (its right side) and an ellipse (both
// sides), under a text box's text that runs on past its frame, words in large and tiny sizes,
// and more text than the window shows: letters, paragraph marks, backspaces, deleted stretches,
// sizes, typing in a table cell and a text box, undos and redos, at a caret and a scroll
// position moved at random in between. Every edit leaves each pixel of the window as a whole
// repaint then paints it.
TEST_F(View, RandomEditsPaintWhatAWholeRepaintShows) {
    CWordPageSet* page = Page();
    AddWrappedEllipse(page);
    AddTable(page, CPoint(1500, 1200), 2);
    // A text box whose text runs on past its frame, over the text below it.
    std::u16string boxed = u"a text box";
    for (int i = 0; i < 30; ++i)
        boxed += u" with more words";
    vzxtest::AddTextBox(*Doc(), boxed.c_str())->AlignText();
    // An undo may read the table and the text box back as new objects: found each time.
    const auto found = [page]<typename Item>(Item*) -> Item* {
        CItemList* items = page->GetItems();
        for (int i = 0; i < items->GetCount(); ++i) {
            if (auto* item = dynamic_cast<Item*>(items->GetAt(i)))
                return item;
        }
        return nullptr;
    };
    std::u16string text;
    for (int i = 0; i < 14; ++i)
        text += u"first words of a paragraph BIG and more words after them\n\u767d\u677f\n";
    PutText(page, text.c_str());
    for (int i = 27; i < page->GetCount(); i += 3 * 61)
        SetSize(page, i, i + 3, 720);
    for (int i = 58; i < page->GetCount(); i += 5 * 61)
        SetSize(page, i, i + 2, 20);
    page->Relayout();
    for (const unsigned seed : {1u, 2u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        const auto pick = [&random](int count) {
            return count > 0 ? static_cast<int>(random() % static_cast<unsigned>(count)) : 0;
        };
        const auto type = [&](const char16_t* letters) {
            page->InsertText(letters, u"Times New Roman", u"SimSun",
                             page->GetPageAttributes()->m_charFormat);
        };
        const auto stretch = [&] {
            const int from = pick(page->GetCount() - 1);
            PutCaret(page, from);
            const int to = std::min(from + 1 + pick(40), page->GetCount() - 1);
            page->SetSelection(CTextPosition(to, page->GetName()),
                               CTextPosition(from, page->GetName()));
        };
        const auto size = [&] {
            CCharFormatChange change;
            change.m_nKind = CCharFormatChange::kindSize;
            const WORD sizes[] = {20, 60, 105, 240, 720};
            change.m_nSize = sizes[pick(5)];
            page->ApplyCharFormat(change);
        };
        const auto inCell = [&] {
            CTableItem* table = found(static_cast<CTableItem*>(nullptr));
            page->GetPageAttributes()->SetActiveText(nullptr);
            table->SetSelected(1);
            const CCellPos cell(pick(2), pick(2));
            table->GetModel()->SetSelection(cell, cell);
            table->GetModel()->UpdateFocusCell();
        };
        const auto inBox = [&] {
            CTextBlock* box = found(static_cast<CTextBoxItem*>(nullptr))->GetText();
            page->GetItems()->ClearSelection();
            page->GetPageAttributes()->SetActiveText(box);
            box->SetCaret(CTextPosition(pick(box->GetCount()), box->GetName()));
        };
        const auto nothing = [] {};
        // What a step places without painting anything of its own, then the edit it checks.
        struct Step {
            const char* name;
            std::function<void()> place;
            std::function<void()> edit;
        };
        const Step steps[] = {
            {"letters", [&] { PutCaret(page, pick(page->GetCount())); },
             [&] { type(pick(2) ? u"ab " : u"\u4E2D\u6587"); }},
            {"a paragraph mark", [&] { PutCaret(page, pick(page->GetCount())); },
             [&] { type(u"\r"); }},
            {"letters where the caret is", nothing, [&] { type(u"xy"); }},
            {"a backspace", nothing, [&] { page->Backspace(); }},
            {"a backspace", [&] { PutCaret(page, pick(page->GetCount())); },
             [&] { page->Backspace(); }},
            {"a stretch deleted", stretch, [&] { page->Delete(); }},
            {"a size", stretch, size},
            {"letters in a cell", inCell, [&] { type(pick(3) ? u"cell " : u"\r"); }},
            {"letters in the text box", inBox, [&] { type(u"box "); }},
            {"an undo", nothing, [&] { page->Undo(); }},
            {"an undo of letters",
             [&] {
                 PutCaret(page, pick(page->GetCount()));
                 const char16_t* typed[] = {u"ab ", u"\u4E2D\u6587", u"wider words "};
                 type(typed[pick(3)]);
             },
             [&] { page->Undo(); }},
            {"an undo of a backspace",
             [&] {
                 PutCaret(page, pick(page->GetCount()));
                 page->Backspace();
             },
             [&] { page->Undo(); }},
            {"a redo", nothing, [&] { page->Redo(); }},
            {"scrolled", [&] { View_()->ScrollTo(0, pick(700)); }, nothing},
        };
        std::string recent;
        for (int n = 0; n < RandomEditCount() && !HasFailure(); ++n) {
            const Step& step = steps[pick(static_cast<int>(std::size(steps)))];
            recent =
                recent.substr(recent.size() > 200 ? recent.size() - 200 : 0) + ", " + step.name;
            SCOPED_TRACE(testing::Message() << "step " << n << recent);
            step.place();
            ExpectEditPaintsAsAWholeRepaint(Wnd(), step.edit);
        }
    }
}

// A stroke of the type, width and colour going right and left across the page's first lines.
CInkStroke* AddZigZag(CWordPageSet* page, int type, int width, COLORREF color, int top) {
    auto stroke = CreateInkStroke(type, width, color);
    for (int i = 0; i < 9; ++i)
        stroke->AddPoint(CPointEntry(i % 2 ? 9000 : 1200, top + 150 * i));
    CInkStroke* added = stroke.get();
    page->GetInkStrokes()->Add(std::move(stroke));
    return added;
}

// A repaint of part of the window puts back the ink over what it draws again from pictures of
// the ink kept since it was last drawn whole: pens over highlighters over pens, a one-pixel
// highlighter, strokes added since and an erasure between edits must give every pixel a whole
// repaint gives.
TEST_F(View, EditsUnderInkPaintWhatAWholeRepaintShows) {
    CWordPageSet* page = Page();
    PutText(page, u"The first paragraph is long enough to run over two lines of the page, "
                  u"under the ink that crosses it.\n"
                  u"\u767d\u677f\u4e0a\u7684\u6587\u5b57\u3002\nThe last one.");
    AddZigZag(page, INK_STROKE_PEN, 3, RGB(200, 0, 0), 1300);
    AddZigZag(page, INK_STROKE_HIGHLIGHTER, 16, RGB(255, 255, 0), 1400);
    AddZigZag(page, INK_STROKE_PEN, 1, RGB(0, 0, 200), 1350);
    AddZigZag(page, INK_STROKE_HIGHLIGHTER, 0, RGB(0, 255, 255), 1450);
    AddZigZag(page, INK_STROKE_HIGHLIGHTER, 24, RGB(160, 255, 160), 1500);
    const auto type = [&](const char16_t* text) { TypeAtCaret(page, text); };
    const auto addAfterALetter = [&](int kind, int width, COLORREF color) {
        type(u"y");
        Shown(Wnd());
        Wnd()->EndLiveStroke(*AddZigZag(page, kind, width, color, 1550));
    };
    using Case = NamedEdit;
    const Case cases[] = {
        {"a letter under the ink", [&] { type(u"x"); }},
        {"a paragraph split under the ink", [&] { type(u"\r"); }},
        {"a backspace under the ink", [&] { page->Backspace(); }},
        {"a pen stroke added after a letter",
         [&] { addAfterALetter(INK_STROKE_PEN, 2, RGB(0, 120, 0)); }},
        {"a highlighter added after a letter",
         [&] { addAfterALetter(INK_STROKE_HIGHLIGHTER, 12, RGB(255, 128, 255)); }},
        {"a letter after an erasure",
         [&] {
             // The eraser takes whole segments: the cut zig-zags are painted again across
             // the page, without the whole refresh that would put the ink layer away.
             page->GetInkStrokes()->EraseAll(5000, 1700, 600, 600);
             Wnd()->RefreshArea(CRect(0, 1000, 10000, 3000));
             Shown(Wnd());
             type(u"z");
         }},
        {"an undo of a letter", [&] { page->Undo(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutCaret(page, 20);
        ExpectEditPaintsAsAWholeRepaint(Wnd(), c.edit);
    }
}

// A page that is not shown keeps no pictures of the window's size: hiding it frees its back
// buffer and its ink layer (a long session opens many pages on each side), and what changed
// while it was hidden shows when it is shown again as a whole repaint shows it. It still counts
// as painted, so the peer's pointer is not ignored on it.
TEST_F(View, AHiddenPageFreesItsPicturesAndShowsAlikeAgain) {
    CWordPageSet* page = Page();
    PutText(page, u"A paragraph under the ink, long enough to run over two lines of the page "
                  u"at the twin host's size.\nThe second one.");
    AddZigZag(page, INK_STROKE_PEN, 3, RGB(200, 0, 0), 1300);
    AddZigZag(page, INK_STROKE_HIGHLIGHTER, 16, RGB(255, 255, 0), 1400);
    const auto type = [&](const char16_t* text) { TypeAtCaret(page, text); };
    const auto whileHidden = [&](const std::function<void()>& edit) {
        return [&, edit] {
            Wnd()->hide();
            edit();
            Wnd()->show();
        };
    };
    using Case = NamedEdit;
    const Case cases[] = {
        {"nothing", [] {}},
        {"a letter typed under the ink", [&] { type(u"x"); }},
        {"a stroke added",
         [&] { Wnd()->EndLiveStroke(*AddZigZag(page, INK_STROKE_PEN, 2, RGB(0, 0, 200), 1550)); }},
        {"an erasure",
         [&] {
             page->GetInkStrokes()->EraseAll(5000, 1700, 600, 600);
             Wnd()->RefreshArea(CRect(4000, 1000, 6000, 3000));
         }},
        {"a scroll",
         [&] {
             View_()->ScrollTo(0, 40);
             Wnd()->Refresh();
         }},
    };
    const size_t pictures = 3 * static_cast<size_t>(Wnd()->width()) * Wnd()->height() * 4;
    // The window's first hide allocates what Qt keeps for it from then on.
    Wnd()->hide();
    Wnd()->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutCaret(page, 10);
        // A whole paint, then a partial one that keeps the ink layer.
        Wnd()->Refresh();
        Shown(Wnd());
        Wnd()->RefreshArea(CRect(0, 0, 3000, 3000));
        Shown(Wnd());
        const size_t held = HeapBytesInUse();
        Wnd()->hide();
        EXPECT_LT(HeapBytesInUse() + pictures, held + pictures / 6)
            << "the back buffer and the ink layer's two pictures are freed";
        EXPECT_TRUE(Wnd()->HasBackBuffer());
        Wnd()->show();
        ExpectEditPaintsAsAWholeRepaint(Wnd(), whileHidden(c.edit));
    }
}

// Paragraphs split and joined again move the text after them by a line: a typed Enter, its
// undo and a Backspace that joins the paragraphs, at a line's start and in its middle, among
// ordinary lines, lines in 1 point (whose marks' pictures reach lines above them), under a pen
// stroke and beside an ellipse the text runs past on both sides (its right side standing
// higher than the left side's end), at 100, 150 and 75 %: each paints what a whole repaint
// shows.
TEST_F(View, SplitAndJoinedParagraphsPaintWhatAWholeRepaintShows) {
    CWordPageSet* page = Page();
    std::u16string text;
    for (int i = 0; i < 6; ++i)
        text += u"Words of the page, \u767d\u677f\u4e0a\u7684\u6587\u5b57 and more.\n";
    const int tiny = static_cast<int>(text.size());
    for (int i = 0; i < 5; ++i)
        text += u"xy\n";
    const int ordinary = static_cast<int>(text.size());
    for (int i = 0; i < 5; ++i)
        text += u"Another ordinary line of the page text.\n";
    // The 1-point lines and the first ordinary lines fill the ellipse's left side; the lines
    // after them go on along its right side from its top.
    text += u"A long paragraph after them, whose words run along the ellipse's right side from "
            u"its top, higher than the left side's end.\nEnd.";
    const auto build = [&] {
        page->SelectAll();
        page->Delete();
        page->GetItems()->RemoveAll();
        page->GetInkStrokes()->RemoveAll();
        PutText(page, text.c_str());
        SetSize(page, tiny, ordinary, 20);
        page->Relayout();
        const int top = page->GetElement(tiny)->GetLineTop();
        AddZigZag(page, INK_STROKE_PEN, 2, RGB(200, 0, 0), page->GetElement(ordinary)->GetY());
        page->SelectAll();
        page->Delete();
        AddWrappedEllipse(page, CPoint(6000, top - 100));
        PutText(page, text.c_str());
        SetSize(page, tiny, ordinary, 20);
        page->Relayout();
        page->ClearUndo();
    };
    struct Place {
        const char* name;
        int index;
    };
    const Place places[] = {{"an ordinary line's start", tiny - 44},
                            {"the middle of an ordinary line", tiny - 30},
                            {"a 1-point line's start", tiny + 6},
                            {"the middle of a 1-point line", tiny + 7},
                            {"a line's start below 1-point lines", ordinary + 40},
                            {"a line left of the ellipse", ordinary + 5}};
    const auto enter = [&] { TypeAtCaret(page, u"\r"); };
    const auto undo = [&] { page->Undo(); };
    // In order, each from the caret at the place or from where the edit before left it.
    struct Edit {
        const char* name;
        bool atPlace;
        std::function<void()> edit;
    };
    const Edit edits[] = {
        {"an Enter", true, enter},
        {"its undo", false, undo},
        {"a Backspace joining a split", true,
         [&] {
             enter();
             Shown(Wnd());
             page->Backspace();
         }},
        {"the Backspace's undo", false, undo},
        {"a Backspace joining the paragraph before, or taking a letter", true,
         [&] { page->Backspace(); }},
        {"its undo", false, undo},
        {"two Enters", true, [&] { TypeAtCaret(page, u"\r\r"); }},
        {"their undo", false, undo},
    };
    for (const double zoom : {1.0, 1.5, 0.75}) {
        page->GetPageAttributes()->m_dScale = zoom;
        for (const Place& place : places) {
            build();
            View_()->UpdateScrollSizes();
            const int row = static_cast<int>(page->GetElement(place.index)->GetLineTop() * zoom);
            View_()->ScrollTo(0, std::max(row / 15 - 200, 0));
            for (const Edit& edit : edits) {
                SCOPED_TRACE(testing::Message() << zoom << ", " << place.name << ", " << edit.name);
                if (edit.atPlace)
                    PutCaret(page, place.index);
                ExpectEditPaintsAsAWholeRepaint(Wnd(), edit.edit);
            }
        }
    }
}

// A line in a small size, underlined twice, paints its underlines below the line's own rows,
// the further the larger the zoom. An area repainted on its own, whose top lies anywhere just
// below that line, must still show them as a whole repaint of the window does.
TEST_F(View, UnderlinesBelowALineInASmallSizeShowInAnAreaBelowIt) {
    CWordPageSet* page = Page();
    PutText(page, u"a line above\nsmall words\na line below\nand another");
    const int first = 13;
    const int end = 24;
    SetSize(page, first, end, 100);
    for (int i = first; i < end; ++i)
        page->GetElement(i)->ChangeFormat().m_nUnderline = 2;
    PutCaret(page, 0);
    for (const double zoom : {1.0, 2.0, 3.0, 4.0}) {
        page->GetPageAttributes()->m_dScale = zoom;
        page->Relayout();
        View_()->UpdateScrollSizes();
        View_()->ScrollTo(0, 0);
        const CInlineElement* small = page->GetElement(first);
        const int lineBottom = small->GetLineTop() + small->m_nLineHeight;
        for (int below = 0; below < 40 && !HasFailure(); ++below) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", the area's top " << 15 * below
                                            << " twips below the line");
            Wnd()->Refresh();
            const QImage whole = ShownWithoutCaret(Wnd());
            const int top = lineBottom + 15 * below;
            Wnd()->RefreshArea(CRect(0, top, 12000, top + 600));
            const QImage area = ShownWithoutCaret(Wnd());
            EXPECT_TRUE(area == whole);
        }
        // A window scrolled to just below the line shows ink on the rows where a window that
        // holds the line shows it. Rows, not pixels: a pen wider than a pixel may end a pixel
        // further at another row of the window.
        const int bottomRow = Doc()->TwipsToPixels(lineBottom);
        const int reference = bottomRow - 100;
        View_()->ScrollTo(0, reference);
        Wnd()->Refresh();
        const QImage holding = ShownWithoutCaret(Wnd());
        ASSERT_EQ(View_()->GetScrollPosition().y, reference);
        const auto inked = [](const QImage& image, int y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
            }
            return false;
        };
        for (int scrolled = bottomRow; scrolled < bottomRow + 40 && !HasFailure(); ++scrolled) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", scrolled " << scrolled);
            View_()->ScrollTo(0, scrolled);
            Wnd()->Refresh();
            const QImage shown = ShownWithoutCaret(Wnd());
            ASSERT_EQ(View_()->GetScrollPosition().y, scrolled);
            for (int y = 0; y < 40; ++y)
                EXPECT_EQ(inked(shown, y), inked(holding, y + scrolled - reference)) << "row " << y;
        }
    }
}

// Pages of one line in two columns: a word too long for a line ends the first column's line
// with a letter, and the second column's line, on the same baseline, goes on with the next
// one. The letters of each line paint in their own column, none in the gap between the two,
// and an area that covers either line alone is painted as the whole window is.
TEST_F(View, LettersOfLinesSideBySidePaintInTheirOwnColumns) {
    CWordPageSet* page = Page();
    Doc()->m_nColumnCount = 2;
    Doc()->m_nPageHeight = 25;
    Doc()->m_nTopMargin = 5;
    Doc()->m_nBottomMargin = 5;
    std::u16string word;
    for (int i = 0; i < 300; ++i)
        word += static_cast<char16_t>(u'a' + i % 26);
    PutText(page, word.c_str());
    page->Reflow();
    page->Layout(TRUE);
    PutCaret(page, 0);
    View_()->KeepScrollPosition();
    Settle();
    Wnd()->Refresh();
    const QImage whole = ShownWithoutCaret(Wnd());
    int sideBySide = 0;
    for (int i = 0; i + 1 < page->GetCount(); ++i) {
        const CInlineElement* left = page->GetElement(i);
        const CInlineElement* right = page->GetElement(i + 1);
        if (right->GetLineTop() != left->GetLineTop() || right->m_x == left->m_x + left->m_nWidth)
            continue;
        ++sideBySide;
        SCOPED_TRACE(testing::Message() << "the lines split after element " << i);
        const int top = left->GetLineTop();
        const int bottom = top + left->m_nLineHeight;
        const int gapLeft = Doc()->TwipsToPixels(left->m_x + left->m_nWidth) + 3;
        const int gapRight = Doc()->TwipsToPixels(right->m_x) - 3;
        ASSERT_GT(gapRight, gapLeft);
        int inked = 0;
        for (int y = Doc()->TwipsToPixels(top); y < Doc()->TwipsToPixels(bottom); ++y) {
            for (int x = gapLeft; x < gapRight; ++x)
                inked += whole.pixel(x, y) != qRgb(255, 255, 255);
        }
        EXPECT_EQ(inked, 0) << "pixels painted between the columns";
        const CRect sides[] = {{right->m_x, top, right->m_x + 600, bottom},
                               {left->m_x - 600, top, left->m_x + left->m_nWidth, bottom}};
        for (const CRect& side : sides) {
            SCOPED_TRACE(testing::Message() << "an area from " << side.left);
            Wnd()->Refresh();
            ShownWithoutCaret(Wnd());
            Wnd()->RefreshArea(side);
            EXPECT_TRUE(ShownWithoutCaret(Wnd()) == whole);
        }
    }
    EXPECT_GE(sideBySide, 3) << "lines side by side";
}

} // namespace
