// The split-cell and table-border dialogs: their lists, modes, edits and owner-drawn samples.
#include "TestCanvas.h"

#include "documents/document/IkoDoc.h"
#include "frame/ColorGridDlg.h"
#include "frame/SplitCellDlg.h"
#include "frame/TableBorderDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

bool Checked(CTableBorderDlg& dialog, int id) {
    return dialog.GetButton(id)->isChecked();
}

// The radio button ids whose buttons are checked.
std::vector<int> CheckedRadios(CTableBorderDlg& dialog) {
    std::vector<int> ids;
    for (int id = 1939; id <= 1950; ++id)
        if (dialog.GetButton(id) && Checked(dialog, id))
            ids.push_back(id);
    return ids;
}

// Once the next modal dialog is open, acts on it.
void WhenModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            act(dialog);
    });
}

void Click(QWidget* dialog, const char* id) {
    if (auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(id)))
        button->click();
}

} // namespace

TEST(SplitCellDlg, ListsTheChoicesAndReturnsTheChosenPair) {
    CSplitCellDlg dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("拆分单元"));
    dialog.SetRowChoices({1, 2, 4});
    dialog.SetColumnChoices({1, 3});
    dialog.OnInitDialog();
    QComboBox* rows = dialog.GetRowList();
    QComboBox* columns = dialog.GetColumnList();
    ASSERT_EQ(rows->count(), 3);
    EXPECT_EQ(rows->itemText(2), "4");
    ASSERT_EQ(columns->count(), 2);
    EXPECT_EQ(columns->itemText(1), "3");
    EXPECT_EQ(rows->currentIndex(), 0);
    rows->setCurrentIndex(2);
    columns->setCurrentIndex(1);
    dialog.OnOK();
    EXPECT_EQ(dialog.m_nRows, 4);
    EXPECT_EQ(dialog.m_nColumns, 3);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // More choices than the lists hold are cut at 60 rows.
    dialog.SetRowChoices(std::vector<WORD>(70, 1));
    EXPECT_EQ(dialog.m_nRowChoiceCount, 60);
}

TEST(TableBorderDlg, InnerLineChoicesFollowTheSelection) {
    // One row of several cells: no inner horizontal lines.
    CTableBorderDlg row(nullptr);
    EXPECT_EQ(row.windowTitle(), QString::fromUtf8("设置表格边框线"));
    row.m_borders.m_bHasInnerHorz = 0;
    row.OnInitDialog();
    EXPECT_TRUE(row.GetButton(CTableBorderDlg::kPreviewHorz)->isHidden());
    EXPECT_FALSE(row.GetButton(CTableBorderDlg::kPreviewVertUpper)->isHidden());
    EXPECT_FALSE(row.GetButton(1941)->isEnabled());
    EXPECT_FALSE(row.GetButton(1943)->isEnabled());
    EXPECT_TRUE(row.GetButton(1939)->isEnabled());
    EXPECT_EQ(row.GetMode(), 1);
    EXPECT_EQ(CheckedRadios(row), (std::vector<int>{1939}));
    EXPECT_EQ(row.GetStyleList()->count(), 13);
    EXPECT_EQ(row.GetStyleList()->itemText(12), "LNSTYLE_7");

    // One cell: every inner-line choice off, and the dialog opens on the outer frame.
    CTableBorderDlg cell(nullptr);
    cell.m_borders.m_bHasInnerHorz = 0;
    cell.m_borders.m_bHasInnerVert = 0;
    cell.m_borders.m_top = CTableBorder(5, 0x112233);
    cell.OnInitDialog();
    for (int id : {1939, 1941, 1943, 1944, 1946})
        EXPECT_FALSE(cell.GetButton(id)->isEnabled()) << id;
    EXPECT_TRUE(cell.GetButton(CTableBorderDlg::kPreviewVertLower)->isHidden());
    EXPECT_EQ(cell.GetMode(), 2);
    EXPECT_EQ(CheckedRadios(cell), (std::vector<int>{1940}));
    // The list shows the shown border's style.
    EXPECT_EQ(cell.GetStyleList()->currentIndex(), 4);
}

TEST(TableBorderDlg, ModesDecideWhichBordersChange) {
    CTableBorderDlg dialog(nullptr);
    dialog.m_borders.m_left = CTableBorder(9, 0);
    dialog.OnInitDialog();
    // "全部横线" with "LNSTYLE_DOT": style 4 on the three horizontal borders only.
    dialog.GetButton(1941)->click();
    EXPECT_EQ(dialog.GetMode(), 3);
    dialog.GetStyleList()->setCurrentIndex(3);
    dialog.OnSelEndOkStyle();
    const CBorderSet& b = dialog.m_borders;
    EXPECT_EQ(b.m_top.m_nStyle, 4);
    EXPECT_EQ(b.m_innerHorz.m_nStyle, 4);
    EXPECT_EQ(b.m_bottom.m_nStyle, 4);
    EXPECT_EQ(b.m_left.m_nStyle, 9);
    EXPECT_EQ(b.m_right.m_nStyle, 2);
    EXPECT_EQ(b.m_innerVert.m_nStyle, 2);
    // The "Left" preview edge switches to mode 13 and marks "左边框"; the list follows it.
    dialog.GetButton(CTableBorderDlg::kPreviewLeft)->click();
    EXPECT_EQ(dialog.GetMode(), 13);
    EXPECT_EQ(CheckedRadios(dialog), (std::vector<int>{1948}));
    EXPECT_EQ(dialog.GetStyleList()->currentIndex(), 8);
    EXPECT_TRUE(dialog.IsEdgeHighlighted(CTableBorderDlg::kPreviewLeft));
    EXPECT_FALSE(dialog.IsEdgeHighlighted(CTableBorderDlg::kPreviewRight));
    dialog.GetButton(CTableBorderDlg::kPreviewVertLower)->click();
    EXPECT_EQ(dialog.GetMode(), 14);
    EXPECT_EQ(dialog.GetModeBorder(), b.m_innerVert);
    // A mode outside the table shows the default border and changes nothing.
    dialog.SetMode(5);
    EXPECT_EQ(dialog.GetModeBorder(), CTableBorder());
    const CBorderSet before = dialog.m_borders;
    dialog.SetModeStyle(13);
    EXPECT_FALSE(dialog.m_borders != before);
}

TEST(TableBorderDlg, ColourButtonOpensThePickerBelowIt) {
    CTableBorderDlg dialog(nullptr);
    dialog.m_borders.m_left = CTableBorder(2, 0x00AA00);
    dialog.OnInitDialog();
    dialog.SetMode(7);
    COLORREF offered = 0;
    dialog.SetColorPicker([&](COLORREF* colour, CPoint) {
        offered = *colour;
        *colour = 0x0000FF;
        return TRUE;
    });
    dialog.GetButton(CTableBorderDlg::kColorButton)->click();
    EXPECT_EQ(offered, 0x00AA00u);
    EXPECT_EQ(dialog.m_borders.m_left.m_crColor, 0x0000FFu);
    EXPECT_EQ(dialog.m_borders.m_right.m_crColor, 0x0000FFu);
    EXPECT_EQ(dialog.m_borders.m_top.m_crColor, 0u);
    // A picker that picks nothing changes nothing.
    dialog.SetColorPicker([](COLORREF*, CPoint) { return FALSE; });
    dialog.GetButton(CTableBorderDlg::kColorButton)->click();
    EXPECT_EQ(dialog.m_borders.m_left.m_crColor, 0x0000FFu);
}

TEST(TableBorderDlg, OwnerDrawnSamples) {
    // Line samples: the thick codes draw their width, dotted codes leave gaps, 1 writes "无".
    const struct {
        int code;
        int thickness;
    } widths[] = {{2, 1}, {7, 2}, {10, 8}, {13, 16}};
    for (const auto& w : widths) {
        Canvas canvas(100, 40);
        CTableBorderDlg::DrawLineSample(&canvas.dc, 0, 20, 100, 20, w.code, 0);
        EXPECT_NEAR(canvas.Count(0, 50, 0, 51, 40), w.thickness, 1) << w.code;
    }
    Canvas dotted(100, 40);
    CTableBorderDlg::DrawLineSample(&dotted.dc, 0, 20, 100, 20, 4, 0);
    const int dots = dotted.Count(0, 0, 20, 100, 21);
    EXPECT_GT(dots, 10);
    EXPECT_LT(dots, 90);
    Canvas none(100, 40);
    CTableBorderDlg::DrawLineSample(&none.dc, 0, 20, 100, 20, 1, 0xFF);
    EXPECT_LT(none.Count(0xFFFFFF, 30, 0, 70, 40), 40 * 40);
    EXPECT_EQ(none.Count(0xFFFFFF, 0, 0, 30, 40), 30 * 40);

    // A preview edge of the current mode: red outline, white inside, the border's sample.
    CTableBorderDlg dialog(nullptr);
    dialog.m_borders.m_top = CTableBorder(2, 0x00FF00);
    dialog.OnInitDialog();
    dialog.SetMode(10);
    Canvas edge(60, 12);
    edge.dc.FillSolidRect(0, 0, 60, 12, 0x808080);
    dialog.OnDrawItem(CTableBorderDlg::kPreviewTop, &edge.dc, CRect(0, 0, 60, 12), -1);
    EXPECT_EQ(edge.At(0, 0), 0x0000FFu);
    EXPECT_EQ(edge.At(3, 3), 0xFFFFFFu);
    EXPECT_EQ(edge.At(30, 6), 0x00FF00u);
    Canvas other(60, 12);
    other.dc.FillSolidRect(0, 0, 60, 12, 0x808080);
    dialog.OnDrawItem(CTableBorderDlg::kPreviewBottom, &other.dc, CRect(0, 0, 60, 12), -1);
    EXPECT_EQ(other.At(0, 0), 0u);
    EXPECT_EQ(other.At(3, 3), 0x808080u);
    // The colour button: white ring, inverted ring, the colour's core.
    Canvas button(20, 20);
    dialog.OnDrawItem(CTableBorderDlg::kColorButton, &button.dc, CRect(0, 0, 20, 20), -1);
    EXPECT_EQ(button.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(button.At(1, 1), 0xFF00FFu);
    EXPECT_EQ(button.At(10, 10), 0x00FF00u);
    // A list item: white with the sample of its style in black.
    Canvas item(80, 32);
    dialog.OnDrawItem(CTableBorderDlg::kStyleList, &item.dc, CRect(0, 0, 80, 32), 8);
    EXPECT_EQ(item.At(40, 2), 0xFFFFFFu);
    EXPECT_NEAR(item.Count(0, 40, 0, 41, 32), 6, 1);
}

TEST(TableBorderDlg, ColourButtonOpensTheColourGrid) {
    CTableBorderDlg dialog(nullptr);
    dialog.OnInitDialog();
    dialog.SetMode(10);
    const CRect white = CColorGridDlg::CellRect(63);
    const QPointF at(white.CenterPoint().x, white.CenterPoint().y);
    WhenModal([at](QWidget* grid) {
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &press);
    });
    dialog.GetButton(CTableBorderDlg::kColorButton)->click();
    EXPECT_EQ(dialog.m_borders.m_top.m_crColor, 0xFFFFFFu);
    EXPECT_EQ(dialog.m_borders.m_left.m_crColor, 0u);
}

TEST(TableDialogs, TheDocumentRunsThemAndReturnsTheirResults) {
    CIkoDoc doc;
    // The border dialog: the user picks "LNSTYLE_DOT" for all six and confirms.
    CBorderSet borders;
    WhenModal([](QWidget* dialog) {
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("1930"));
        combo->setCurrentIndex(3);
        static_cast<CTableBorderDlg*>(dialog)->OnSelEndOkStyle();
        Click(dialog, "1");
    });
    EXPECT_TRUE(doc.RunTableBorderDialog(&borders));
    EXPECT_EQ(borders.m_innerVert.m_nStyle, 4);
    // Cancelled: the set stays as it was.
    WhenModal([](QWidget* dialog) { Click(dialog, "2"); });
    CBorderSet kept;
    EXPECT_FALSE(doc.RunTableBorderDialog(&kept));
    EXPECT_FALSE(kept != CBorderSet());

    int rows = 0;
    int columns = 0;
    WhenModal([](QWidget* dialog) {
        dialog->findChild<QComboBox*>(QStringLiteral("1960"))->setCurrentIndex(1);
        Click(dialog, "1");
    });
    EXPECT_TRUE(doc.RunSplitCellDialog({1, 2, 3}, {1}, &rows, &columns));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 1);
}
