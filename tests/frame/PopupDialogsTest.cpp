// The fill popup and the grid popup of image cells: their places, ending rules, hit testing
// and drawing; and the pictures of the line-style and text-box-style cells.
#include "frame/DrawExtDialog.h"
#include "frame/FillStyleDlg.h"
#include "frame/GridPopupDlg.h"
#include "frame/StyleImages.h"
#include "platform/ImageList.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

QPoint Centre(const CRect& r) {
    return QPoint(r.CenterPoint().x, r.CenterPoint().y);
}

void Send(QWidget* to, QEvent::Type type, const QPoint& at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                  : type == QEvent::MouseMove        ? Qt::NoButton
                                                                     : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

void SendKey(QWidget* to) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(to, &key);
}

COLORREF Pixel(const QImage& image, const QPoint& at) {
    const QRgb p = image.pixel(at);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// ---- Fill popup -------------------------------------------------------------------------

TEST(FillStyleDlg, FirstClickChangesOnlyWhatItHits) {
    CFillStyleDlg probe;
    EXPECT_EQ(probe.m_crColor, 0x00FFFFu) << "yellow at construction";
    EXPECT_EQ(probe.m_nFillStyle, 1001) << "solid at construction";
    const QPoint beside(probe.ItemRect(5001).right, Centre(probe.ItemRect(5001)).y());
    struct Case {
        const char* what;
        std::function<void(QWidget*)> act;
        int result;
        COLORREF colour;
        int style;
    };
    const auto press = [](const QPoint& at) {
        return [at](QWidget* d) { Send(d, QEvent::MouseButtonPress, at); };
    };
    const std::vector<Case> cases = {
        {"the last colour cell", press(Centre(probe.ItemRect(5064))), IDOK, 0xFFFFFF, 3},
        {"cell 5001 + 21", press(Centre(probe.ItemRect(5022))), IDOK, 0x555555, 3},
        {"NULL", press(Centre(probe.ItemRect(5242))), IDOK, 0x123456, 1000},
        {"SOLID", press(Centre(probe.ItemRect(5243))), IDOK, 0x123456, 1001},
        {"HORZ", press(Centre(probe.ItemRect(5244))), IDOK, 0x123456, 0},
        {"VERT", press(Centre(probe.ItemRect(5245))), IDOK, 0x123456, 1},
        {"CROSS", press(Centre(probe.ItemRect(5246))), IDOK, 0x123456, 4},
        {"FDIAG", press(Centre(probe.ItemRect(5247))), IDOK, 0x123456, 2},
        {"BDIAG", press(Centre(probe.ItemRect(5248))), IDOK, 0x123456, 3},
        {"DIAG", press(Centre(probe.ItemRect(5249))), IDOK, 0x123456, 5},
        {"between two cells", press(beside), IDCANCEL, 0x123456, 3},
        {"outside the popup", press(QPoint(-5, 10)), IDCANCEL, 0x123456, 3},
        {"a key", [](QWidget* d) { SendKey(d); }, IDCANCEL, 0x123456, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFillStyleDlg dialog;
        dialog.m_crColor = 0x123456;
        dialog.m_nFillStyle = 3;
        QTimer::singleShot(0, &dialog, [&] { c.act(&dialog); });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.m_crColor, c.colour);
        EXPECT_EQ(dialog.m_nFillStyle, c.style);
    }
}

// The template's places: 64 colour cells of 10 by 9 units, 16 a row, and eight style buttons
// of 20 by 15 units in three rows on the right, all inside the popup.
TEST(FillStyleDlg, Places) {
    CFillStyleDlg dialog;
    EXPECT_EQ(dialog.size(), QSize(378, 98));
    EXPECT_EQ(dialog.ItemRect(5001), CRect(5, 5, 20, 20));
    EXPECT_EQ(dialog.ItemRect(5018), CRect(21, 28, 36, 42)) << "second row, second column";
    EXPECT_EQ(dialog.ItemRect(5243), CRect(306, 2, 336, 26)) << "SOLID at (204, 1)";
    EXPECT_EQ(dialog.ItemRect(5248), CRect(273, 63, 303, 88)) << "BDIAG at (182, 39)";
    EXPECT_TRUE(dialog.ItemRect(5065).IsRectEmpty());
    EXPECT_TRUE(dialog.ItemRect(5250).IsRectEmpty());
    for (UINT id = 5001; id <= 5249; ++id) {
        const CRect r = dialog.ItemRect(id);
        if (!r.IsRectEmpty()) {
            EXPECT_TRUE(QRect(0, 0, 378, 98).contains(QRect(r.left, r.top, r.Width(), r.Height())))
                << id;
        }
    }
}

// The current style's button looks pressed, the others raised; each shows its fill in the
// current colour inside a black outline, "NULL" only the outline.
TEST(FillStyleDlg, ButtonsShowTheirFillInTheColour) {
    CFillStyleDlg dialog;
    dialog.m_crColor = 0x0000FF;
    dialog.m_nFillStyle = 1000;
    const QImage image = dialog.grab().toImage();
    const CRect none = dialog.ItemRect(5242);
    const CRect solid = dialog.ItemRect(5243);
    EXPECT_EQ(Pixel(image, QPoint(none.left, none.top)), 0x000000u) << "sunken: dark top left";
    EXPECT_EQ(Pixel(image, QPoint(solid.left, solid.top)), 0xFFFFFFu) << "raised: lit top left";
    EXPECT_EQ(Pixel(image, QPoint(solid.left + 4, solid.top + 4)), 0x000000u) << "outline";
    EXPECT_EQ(Pixel(image, Centre(solid)), 0x0000FFu);
    EXPECT_NE(Pixel(image, Centre(none)), 0x0000FFu);
    EXPECT_EQ(Pixel(image, QPoint(none.left + 4, none.top + 4)), 0x000000u);
    for (int y : {0, 40, 97})
        EXPECT_EQ(Pixel(image, QPoint(1, y)), CDrawExtDialog::PositionColor(y, 98))
            << "the dialog's gradient between the cells";
}

// ---- Grid popup -------------------------------------------------------------------------

// A strip of two 10 by 8 pictures: a red block on the mask colour, then a green one.
QImage TwoPictures() {
    QImage strip(20, 8, QImage::Format_RGB32);
    strip.fill(QColor(0xFE, 0xFE, 0xFE));
    for (int y = 2; y < 6; ++y) {
        for (int x = 2; x < 8; ++x) {
            strip.setPixel(x, y, qRgb(255, 0, 0));
            strip.setPixel(10 + x, y, qRgb(0, 255, 0));
        }
    }
    return strip;
}

class GridPopup : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_images.Create(TwoPictures(), 10, 0, 0xFEFEFE)); }
    // A 3 by 2 grid of 10 by 8 cells: commands 1 and 2 in the first row, 3 (checked) at the
    // start of the second; the other three cells are not set (no target, no command, no
    // images).
    void Fill(CGridPopupDlg& popup) {
        const auto post = [this](UINT id) { m_posted.push_back(id); };
        ASSERT_TRUE(popup.SetCell(post, 1, &m_images, 0, 0, 0, FALSE, FALSE));
        ASSERT_TRUE(popup.SetCell(post, 2, &m_images, 1, 1, 0, FALSE, FALSE));
        ASSERT_TRUE(popup.SetCell(nullptr, 9, &m_images, 0, 2, 0, FALSE, FALSE));
        ASSERT_TRUE(popup.SetCell(post, 3, &m_images, 1, 0, 1, TRUE, FALSE));
        ASSERT_TRUE(popup.SetCell(post, 0, &m_images, 0, 1, 1, FALSE, FALSE));
        ASSERT_TRUE(popup.SetCell(post, 8, nullptr, 0, 2, 1, FALSE, FALSE));
    }
    // Runs the popup with the events once it is open; its result.
    int Run(CGridPopupDlg& popup, const std::function<void()>& events) {
        QTimer::singleShot(0, &popup, events);
        return popup.ShowAt(0, 0);
    }

    CImageList m_images;
    std::vector<UINT> m_posted;
};

// The space around the cells is 2 for grids of more than 10 rows or more than 17 columns,
// else 6, one value for every popup; the window is the grid and 10 pixels more.
TEST_F(GridPopup, GapAndWindowSize) {
    struct Case {
        int columns, rows, width, height;
        int gap;
        QSize window;
    };
    const Case cases[] = {
        {4, 4, 28, 24, 6, QSize(170, 154)}, {4, 5, 24, 24, 6, QSize(154, 190)},
        {18, 1, 10, 10, 2, QSize(262, 24)}, {17, 10, 10, 10, 6, QSize(384, 230)},
        {1, 11, 10, 10, 2, QSize(24, 164)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        CGridPopupDlg popup(c.columns, c.rows, c.width, c.height);
        EXPECT_EQ(CGridPopupDlg::GetGap(), c.gap);
        QSize shown;
        EXPECT_EQ(Run(popup,
                      [&] {
                          shown = popup.size();
                          SendKey(&popup);
                      }),
                  IDOK)
            << "a key ends it with IDOK";
        EXPECT_EQ(shown, c.window);
    }
    CGridPopupDlg wide(18, 1, 10, 10);
    CGridPopupDlg narrow(1, 1, 10, 10);
    EXPECT_EQ(CGridPopupDlg::GetGap(), 6) << "the last construction decides";
    EXPECT_EQ(wide.GetCellRect(1, 0), CRect(28, 6, 38, 16)) << "for the wide popup too";
}

TEST_F(GridPopup, SetCellOutsideTheGridChangesNothing) {
    CGridPopupDlg popup(3, 2, 10, 8);
    Fill(popup);
    const auto post = [this](UINT id) { m_posted.push_back(id); };
    for (const auto& [column, row] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}})
        EXPECT_FALSE(popup.SetCell(post, 7, &m_images, 0, column, row, FALSE, FALSE))
            << column << ", " << row;
    EXPECT_TRUE(popup.FindCommandCell(7).IsRectEmpty());
    EXPECT_EQ(popup.FindCommandCell(1), popup.GetCellRect(0, 0));
}

// Only set cells are hit; the gaps and everything outside the window hit nothing.
TEST_F(GridPopup, HitTesting) {
    CGridPopupDlg popup(3, 2, 10, 8);
    Fill(popup);
    popup.resize(popup.GetGridSize().cx + 10, popup.GetGridSize().cy + 10);
    struct Case {
        QPoint at;
        UINT command; // 0: nothing
    };
    const CRect first = popup.GetCellRect(0, 0);
    const Case cases[] = {
        {Centre(first), 1},
        {QPoint(first.left, first.top), 1},
        {QPoint(first.right - 1, first.bottom - 1), 1},
        {QPoint(first.right, first.top), 0},
        {QPoint(first.left - 1, first.top), 0},
        {Centre(popup.GetCellRect(1, 0)), 2},
        {Centre(popup.GetCellRect(0, 1)), 3},
        {Centre(popup.GetCellRect(2, 0)), 0}, // no target
        {Centre(popup.GetCellRect(1, 1)), 0}, // no command
        {Centre(popup.GetCellRect(2, 1)), 0}, // no images
        {QPoint(-1, -1), 0},
        {QPoint(popup.width(), 5), 0},
    };
    for (const Case& c : cases) {
        const CGridCell* cell = popup.CellAt(c.at);
        EXPECT_EQ(cell ? cell->m_nCommand : 0u, c.command) << c.at.x() << ", " << c.at.y();
    }
}

// The release decides: over a set cell its command is posted (once), anywhere else nothing;
// the popup ends with IDOK either way.
TEST_F(GridPopup, ReleaseOverACellPostsItsCommand) {
    struct Case {
        const char* what;
        std::function<QPoint(CGridPopupDlg&)> at;
        std::vector<UINT> posted;
    };
    const Case cases[] = {
        {"a cell", [](CGridPopupDlg& p) { return Centre(p.GetCellRect(1, 0)); }, {2}},
        {"a gap", [](CGridPopupDlg& p) { return Centre(p.GetCellRect(0, 0)) + QPoint(0, 8); }, {}},
        {"an unset cell", [](CGridPopupDlg& p) { return Centre(p.GetCellRect(2, 0)); }, {}},
        {"outside", [](CGridPopupDlg&) { return QPoint(-30, 4); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_posted.clear();
        CGridPopupDlg popup(3, 2, 10, 8);
        Fill(popup);
        EXPECT_EQ(Run(popup,
                      [&] {
                          const QPoint at = c.at(popup);
                          Send(&popup, QEvent::MouseButtonPress, at);
                          EXPECT_TRUE(m_posted.empty()) << "nothing before the release";
                          Send(&popup, QEvent::MouseButtonRelease, at);
                      }),
                  IDOK);
        EXPECT_EQ(m_posted, c.posted);
        EXPECT_TRUE(popup.FindCommandCell(1).IsRectEmpty()) << "the cells are gone";
    }
}

// On the style gradient: set cells show their picture (the mask colour left out), the checked
// cell in a sunken box, the cell under the mouse in a raised one; unset cells show nothing.
TEST_F(GridPopup, Drawing) {
    CGridPopupDlg popup(3, 2, 10, 8);
    Fill(popup);
    popup.resize(popup.GetGridSize().cx + 10, popup.GetGridSize().cy + 10);
    Send(&popup, QEvent::MouseMove, Centre(popup.GetCellRect(1, 0)));
    EXPECT_EQ(popup.GetHotColumn(), 1);
    EXPECT_EQ(popup.GetHotRow(), 0);
    const QImage image = popup.Render();
    const auto at = [&](int column, int row, int dx, int dy) {
        const CRect r = popup.GetCellRect(column, row);
        return Pixel(image, QPoint(r.left + dx, r.top + dy));
    };
    const auto gradient = [&](int column, int row, [[maybe_unused]] int dx, int dy) {
        return CDrawExtDialog::PositionColor(popup.GetCellRect(column, row).top + dy,
                                             popup.height());
    };
    EXPECT_EQ(at(0, 0, 3, 3), 0x0000FFu) << "the red picture";
    EXPECT_EQ(at(0, 0, 0, 0), gradient(0, 0, 0, 0)) << "its mask colour is left out";
    EXPECT_EQ(at(0, 0, -4, -4), gradient(0, 0, -4, -4)) << "no box";
    EXPECT_EQ(at(1, 0, 3, 3), 0x00FF00u) << "the green picture";
    EXPECT_EQ(at(1, 0, -4, -4), 0xFFFFFFu) << "hot: raised, lit at the top left";
    EXPECT_EQ(at(0, 1, -4, -4), 0x000000u) << "checked: sunken, dark at the top left";
    for (const auto& [column, row] : {std::pair{2, 0}, {1, 1}, {2, 1}})
        EXPECT_EQ(at(column, row, 3, 3), gradient(column, row, 3, 3)) << "unset: not drawn";

    Send(&popup, QEvent::MouseMove, QPoint(-3, -3));
    EXPECT_EQ(popup.GetHotColumn(), -1) << "outside: no hot cell";
    EXPECT_EQ(Pixel(popup.Render(),
                    QPoint(popup.GetCellRect(1, 0).left - 4, popup.GetCellRect(1, 0).top - 4)),
              gradient(1, 0, -4, -4));
}

// ---- Style pictures ---------------------------------------------------------------------

int DarkPixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 64;
    return n;
}

int DrawnPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += Pixel(image, QPoint(x, y)) != kStyleImageMask;
    return n;
}

// Each line-style picture is a line drawn with that style's pen: none for styles 1 and 14,
// gaps in the dashed and dotted styles 3 to 6, and ever thicker solid lines from 7 to 13.
TEST(StyleImages, LineStylesShowTheirPens) {
    const QImage& strip = GetLineStyleStrip();
    ASSERT_EQ(strip.size(), QSize(28 * 14, 24));
    const auto picture = [](int style) { return QRect((style - 1) * 28, 0, 28, 24); };
    const auto middleRow = [&](int style) {
        const QRect p = picture(style);
        return DarkPixels(strip, QRect(p.left(), 12, 28, 1));
    };
    EXPECT_EQ(DarkPixels(strip, picture(1)), 0);
    EXPECT_EQ(DarkPixels(strip, picture(14)), 0);
    EXPECT_EQ(DarkPixels(strip, picture(2)), middleRow(2)) << "one pixel thick";
    for (int style = 3; style <= 6; ++style) {
        EXPECT_GT(middleRow(style), 0) << style;
        EXPECT_LT(middleRow(style), middleRow(2)) << style << " has gaps";
    }
    int thickness = 1;
    for (int style = 7; style <= 13; ++style) {
        const QRect p = picture(style);
        const int column = DarkPixels(strip, QRect(p.left() + 14, 0, 1, 24));
        EXPECT_GT(column, thickness) << style;
        thickness = column;
    }
}

// The 18 text-box pictures are all drawn and all different.
TEST(StyleImages, TextBoxStylesAreDistinct) {
    const QImage& strip = GetTextBoxStyleStrip();
    ASSERT_EQ(strip.size(), QSize(24 * 18, 24));
    const auto picture = [&](int style) { return strip.copy((style - 1) * 24, 0, 24, 24); };
    for (int style = 1; style <= 18; ++style) {
        EXPECT_GT(DrawnPixels(picture(style)), 0) << style;
        for (int other = 1; other < style; ++other)
            EXPECT_NE(picture(style), picture(other)) << style << " looks like " << other;
    }
}

} // namespace
