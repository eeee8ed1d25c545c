// The dialog base's position colours and the colour picker's palette, cells and ending rules.
#include "frame/ColorGridDlg.h"
#include "frame/DrawExtStyle.h"

#include "TestCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace {

TEST(DrawExtDialog, ChildrenSitOnTheGradientsColour) {
    EXPECT_EQ(CDrawExtDialog::PositionColor(0, 200), 0xEED0BBu);
    EXPECT_EQ(CDrawExtDialog::PositionColor(200, 200), 0xF5EFEAu);
    EXPECT_EQ(CDrawExtDialog::PositionColor(100, 200), RGB(210, 223, 241)) << "truncated halves";
}

TEST(DrawExtStyle, ColourCellsAndBoxes) {
    struct Case {
        const char* what;
        std::function<void(CDC*)> draw;
        std::vector<std::tuple<int, int, COLORREF>> pixels;
    };
    const CRect cell(0, 0, 10, 10);
    const Case cases[] = {
        {"selected cell",
         [&](CDC* dc) { DrawSelectedColorCell(dc, cell, 0x0000FF); },
         {{0, 0, 0xFFFFFF},
          {1, 1, 0xFFFF00},
          {2, 2, 0x0000FF},
          {8, 8, 0xFFFF00},
          {9, 9, 0xFFFFFF}}},
        {"plain cell",
         [&](CDC* dc) { DrawColorCell(dc, cell, 0x00FF00); },
         {{0, 0, 0xC0C0C0}, {1, 5, 0x000000}, {5, 5, 0x00FF00}}},
        {"raised box",
         [&](CDC* dc) { DrawRaisedBox(dc, cell); },
         {{0, 0, 0xFFFFFF},
          {0, 9, 0xFFFFFF},
          {9, 0, 0x000000},
          {8, 8, 0x808080},
          {5, 9, 0x000000},
          {5, 5, kStyleBlue}}},
        {"sunken box",
         [&](CDC* dc) { DrawSunkenBox(dc, cell); },
         {{0, 0, 0x000000},
          {1, 1, 0x808080},
          {8, 8, 0xC0C0C0},
          {5, 9, 0xFFFFFF},
          {9, 5, 0xFFFFFF},
          {5, 5, kStyleBlue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vzxtest::Canvas canvas(10, 10);
        c.draw(&canvas.dc);
        for (const auto& [x, y, colour] : c.pixels)
            EXPECT_EQ(canvas.At(x, y), colour) << x << ", " << y;
    }
}

TEST(ColorGridDlg, Palette) {
    EXPECT_EQ(CColorGridDlg::PaletteColor(63), 0xFFFFFFu);
    EXPECT_EQ(CColorGridDlg::PaletteColor(21), 0x555555u);
    EXPECT_EQ(CColorGridDlg::PaletteColor(3), 0xFF0000u) << "blue, the default colour";
    EXPECT_EQ(CColorGridDlg::PaletteColor(0), 0x000000u);
    EXPECT_EQ(CColorGridDlg::PaletteColor(48), 0x0000FFu) << "red starts the last row";
    EXPECT_EQ(CColorGridDlg::CellAt(QPoint(-1, -1)), -1);
    for (int i : {0, 15, 16, 63}) {
        const CRect cell = CColorGridDlg::CellRect(i);
        EXPECT_EQ(CColorGridDlg::CellAt(QPoint(cell.CenterPoint().x, cell.CenterPoint().y)), i);
    }
}

// Runs the picker with one event sent to it once it is open.
int RunWith(CColorGridDlg& dialog, std::function<QEvent*()> make) {
    QTimer::singleShot(0, &dialog, [&] {
        std::unique_ptr<QEvent> event(make());
        QCoreApplication::sendEvent(&dialog, event.get());
    });
    return dialog.DoModal();
}

TEST(ColorGridDlg, EndsAtTheFirstClickOrKey) {
    const CRect white = CColorGridDlg::CellRect(63);
    const QPointF inWhite(white.CenterPoint().x, white.CenterPoint().y);
    struct Case {
        const char* what;
        std::function<QEvent*()> event;
        int result;
        COLORREF colour;
    };
    const Case cases[] = {
        {"a cell",
         [&] {
             return new QMouseEvent(QEvent::MouseButtonPress, inWhite, inWhite, Qt::LeftButton,
                                    Qt::LeftButton, Qt::NoModifier);
         },
         IDOK, 0xFFFFFF},
        {"outside the popup",
         [] {
             return new QMouseEvent(QEvent::MouseButtonPress, QPointF(-20, 5), QPointF(-20, 5),
                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
         },
         IDCANCEL, 0x123456},
        {"between the cells",
         [] {
             return new QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1),
                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
         },
         IDCANCEL, 0x123456},
        {"a key", [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"); },
         IDCANCEL, 0x123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CColorGridDlg dialog;
        dialog.m_crColor = 0x123456;
        EXPECT_EQ(RunWith(dialog, c.event), c.result);
        EXPECT_EQ(dialog.m_crColor, c.colour);
    }
}

} // namespace
