// Rows and columns fitting their cells' texts, and the drawing of cells and grid lines.
#include "GoldenImage.h"
#include "TableTestSupport.h"
#include "TestCanvas.h"
#include "TestColors.h"
#include "TestSupport.h"

#include "objects/gdi/Units.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/text/TextMeasure.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace vzxtest;

namespace {

std::u16string Lines(int n) {
    std::u16string text;
    for (int i = 0; i < n; ++i)
        text += i ? u"\nx" : u"x";
    return text;
}

// Every cell's place and size, its text's place and size, and its elements' places.
std::vector<int> Geometry(const CTableModel& table) {
    std::vector<int> numbers = {table.GetWidth(), table.GetHeight()};
    for (int r = 0; r < table.GetRowCount(); ++r) {
        for (int c = 0; c < table.GetColumnCount(); ++c) {
            const CTableCell* cell = table.GetCellAt(r, c);
            numbers.insert(numbers.end(),
                           {cell->m_x, cell->m_y, cell->m_nWidth, cell->m_nHeight, cell->m_nTextX,
                            cell->m_nTextY, cell->m_nTextWidth, cell->m_nTextHeight});
            for (int i = 0; i < cell->GetCount(); ++i) {
                const CInlineElement* e = cell->GetElement(i);
                numbers.insert(numbers.end(), {e->m_x, e->GetY(), e->m_nWidth, e->m_nHeight});
            }
        }
    }
    return numbers;
}

} // namespace

TEST(TableLayout, TallTextGrowsItsRowAndMovesTheRowsBelow) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    table.Build(3, 2, nullptr);
    TypeInto(table, 0, 1, Lines(4));
    const int text = table.GetCellAt(0, 1)->GetTextSize().cy;
    ASSERT_GT(text + 80, 400);
    EXPECT_EQ(table.GetRowHeights(), (std::vector<int>{text + 80, 400, 400}));
    EXPECT_EQ(table.GetCellAt(1, 0)->m_y, 105 + text + 80);
    EXPECT_EQ(table.GetHeight(), 1410 + text + 80 - 400);
    EXPECT_EQ(CheckGrid(table), "");
}

TEST(TableLayout, WideElementWidensItsColumnAndMovesTheColumnsRight) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    table.Build(2, 3, nullptr);
    CTableCell* cell = table.GetCellAt(1, 0);
    TypeInto(table, 1, 0, u"W");
    // A letter wider than the column: the whole column takes it plus 80.
    cell->ApplyCharFormat(TRUE, 2, CString(), 1500, 0, 0, 0, 0, 0);
    table.FitCellToText(1, 0, FALSE);
    const int wide = cell->GetMinContentSize().cx;
    ASSERT_GT(wide + 80, 900);
    EXPECT_EQ(table.GetColumnWidths(), (std::vector<int>{wide + 80, 900, 900}));
    EXPECT_EQ(table.GetCellAt(0, 0)->m_nWidth, wide + 80);
    EXPECT_EQ(table.GetCellAt(0, 1)->m_x, 105 + table.GetColumnWidths()[0]);
    EXPECT_EQ(CheckGrid(table), "");
}

TEST(TableLayout, RelayoutGrowsAndOnlyForcedRelayoutShrinks) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    table.Build(2, 2, nullptr);
    table.ResizeRowBy(400, 1200, 0);
    EXPECT_EQ(table.GetRowHeights()[0], 1200);
    table.Relayout(FALSE);
    EXPECT_EQ(table.GetRowHeights()[0], 1200);
    const int text = table.GetCellAt(0, 0)->GetTextSize().cy;
    table.Relayout(TRUE);
    EXPECT_EQ(table.GetRowHeights()[0], text + 80);
    EXPECT_EQ(CheckGrid(table), "");
    // A change that would make a cell's height negative changes nothing.
    table.Build(1, 1, nullptr);
    table.ResizeRowBy(400, -10, 0);
    EXPECT_EQ(table.GetRowHeights()[0], 400);
}

// After an edit of one cell, laying out only that cell gives the table that laying out every
// cell gives: edits that widen a column, grow or shrink a row, in a table with a merged cell
// and a row made taller by hand, with and without force.
TEST(TableLayout, RelayoutOfTheEditedCellMatchesAFullRelayout) {
    struct Edit {
        const char* name;
        int row, column;
        std::function<void(CTableCell*)> change;
    };
    const std::vector<Edit> edits = {
        {"tall text", 2, 1,
         [](CTableCell* c) {
             c->InsertText(Lines(5).c_str(), c->GetCharFormat(), u"SimSun", u"Times New Roman");
         }},
        {"wide letter", 1, 2,
         [](CTableCell* c) {
             c->InsertText(u"W", c->GetCharFormat(), u"SimSun", u"Times New Roman");
             c->ApplyCharFormat(TRUE, 2, CString(), 1500, 0, 0, 0, 0, 0);
         }},
        {"backspace in the tall cell", 0, 0, [](CTableCell* c) { c->Backspace(); }},
        {"text in the merged cell", 1, 0,
         [](CTableCell* c) {
             c->InsertText(Lines(9).c_str(), c->GetCharFormat(), u"SimSun", u"Times New Roman");
         }},
    };
    for (const Edit& edit : edits) {
        for (BOOL force : {FALSE, TRUE}) {
            TestDoc doc;
            std::vector<std::unique_ptr<CTableModel>> tables;
            for (int k = 0; k < 2; ++k) {
                auto& table = *tables.emplace_back(std::make_unique<CTableModel>(&doc, nullptr));
                table.Build(4, 3, nullptr);
                TypeInto(table, 0, 0, Lines(3));
                TypeInto(table, 3, 2, u"x");
                SelectCells(table, CCellPos(1, 0), CCellPos(2, 0));
                ASSERT_TRUE(table.MergeCells());
                table.ResizeRowBy(400, 1500, 3);
                edit.change(table.GetCellAt(edit.row, edit.column));
            }
            tables[0]->RelayoutEditedCell(tables[0]->GetCellAt(edit.row, edit.column), force);
            tables[1]->Relayout(force);
            EXPECT_EQ(Geometry(*tables[0]), Geometry(*tables[1])) << edit.name << " " << force;
            EXPECT_EQ(CheckGrid(*tables[0]), "") << edit.name;
        }
    }
}

// A long random run of edits, each followed by the fit of the edited cell, with and without
// force, in grids with and without merged cells and with rows made taller by hand: after each
// fit the table is the one a fit of every cell gives.
TEST(TableLayout, FitsOfEditedCellsMatchFullFitsOverRandomEdits) {
    const std::vector<std::function<void(CTableCell*)>> changes = {
        [](CTableCell* c) {
            c->InsertText(u"字", c->GetCharFormat(), u"SimSun", u"Times New Roman");
        },
        [](CTableCell* c) {
            c->InsertText(u"ab", c->GetCharFormat(), u"SimSun", u"Times New Roman");
        },
        [](CTableCell* c) {
            c->InsertText(u"\n", c->GetCharFormat(), u"SimSun", u"Times New Roman");
        },
        [](CTableCell* c) {
            c->InsertText(u"一段相当长的表格文字", c->GetCharFormat(), u"SimSun",
                          u"Times New Roman");
        },
        [](CTableCell* c) {
            c->InsertText(u"Wwwwwwwwwwww", c->GetCharFormat(), u"SimSun", u"Times New Roman");
        },
        [](CTableCell* c) { c->Backspace(); },
        [](CTableCell* c) { c->Backspace(); },
        [](CTableCell* c) { c->ClearText(); },
        [](CTableCell* c) { c->ApplyCharFormat(TRUE, 2, CString(), 420, 0, 0, 0, 0, 0); },
        [](CTableCell* c) { c->ApplyCharFormat(TRUE, 2, CString(), 210, 0, 0, 0, 0, 0); },
    };
    for (const char* layout : {"ABCD/EFGH/IJKL/MNOP/QRST", "ABBC/ABBD/EFGH/IJKK/LMNO"}) {
        for (const unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << layout << ", seed " << seed);
            TestDoc doc;
            std::vector<std::unique_ptr<CTableModel>> tables;
            for (int k = 0; k < 2; ++k) {
                tables.push_back(std::make_unique<CTableModel>(&doc, nullptr));
                BuildGrid(*tables.back(), layout);
            }
            std::mt19937 random(seed);
            for (int step = 0; step < 300; ++step) {
                const int row = static_cast<int>(random() % 5);
                const int column = static_cast<int>(random() % 4);
                const auto& change = changes[random() % changes.size()];
                const BOOL force = random() % 2;
                // Now and then a row made taller by hand, through what edits the grid.
                const bool byHand = random() % 25 == 0;
                for (auto& table : tables) {
                    CTableCell* cell = table->GetCellAt(row, column);
                    if (byHand) {
                        table->ForgetKept();
                        table->ResizeRowBy(0, 300, row);
                    }
                    change(cell);
                }
                tables[0]->RelayoutEditedCell(tables[0]->GetCellAt(row, column), force);
                tables[1]->Relayout(force);
                ASSERT_EQ(Geometry(*tables[0]), Geometry(*tables[1])) << "step " << step;
            }
        }
    }
}

TEST(TableLayout, DrawsCellsAndEveryBorderStyle) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    // Row 0: thirteen columns whose top segments take the styles 1 to 13. Row 1: the first
    // two cells merged, so the thick segment set between them is not drawn.
    BuildGrid(table, "ABCDEFGHIJKLM/NNOPQRSTUVWXY");
    for (int j = 0; j < 13; ++j)
        *table.GetHorzBorder(0, j) = CTableBorder(j + 1, 0);
    *table.GetVertBorder(1, 1) = CTableBorder(13, 0);
    *table.GetHorzBorder(2, 12) = CTableBorder(1, 0);
    TypeInto(table, 1, 2, u"X");

    Canvas canvas(900, 120);
    CTextMeasure measure(&doc, &canvas.dc);
    table.Draw(&canvas.dc, 1.0, 5, 10, 0, &measure);
    measure.Restore(&canvas.dc);
    // Grid lines run 5 twips up and left of the cells: line 0 at 100 twips.
    auto px = [&](int twips) { return TwipsToPixels(&canvas.dc, 1.0, twips); };
    const int top = 10 + px(100);
    for (int j = 0; j < 13; ++j) {
        SCOPED_TRACE(j + 1);
        const int left = 5 + px(100 + 900 * j);
        const int right = 5 + px(100 + 900 * (j + 1));
        const int middle = (left + right) / 2;
        int onLine = 0;
        for (int x = left + 3; x < right - 3; ++x)
            onLine += canvas.At(x, top) == 0 ? 1 : 0;
        int thickness = 0;
        for (int y = top - 12; y <= top + 12; ++y)
            thickness += canvas.At(middle, y) == 0 ? 1 : 0;
        const int span = right - left - 6;
        switch (j + 1) {
        case 1:
            EXPECT_EQ(onLine, 0);
            break;
        case 2:
            EXPECT_EQ(onLine, span);
            EXPECT_EQ(thickness, 1);
            break;
        case 3:
        case 4:
        case 5:
        case 6:
            // Dashed and dotted: gaps along the line.
            EXPECT_GT(onLine, 0);
            EXPECT_LT(onLine, span);
            break;
        default: {
            const int widths[] = {2, 4, 6, 8, 10, 12, 16};
            EXPECT_EQ(onLine, span);
            EXPECT_NEAR(thickness, widths[j - 6], 1);
        }
        }
    }
    // The segment inside the merged cell is not drawn; the one beside the next cell is.
    const int rowMiddle = 10 + px(505 + 200);
    EXPECT_TRUE(canvas.At(5 + px(1000), rowMiddle) == 0xFFFFFF);
    EXPECT_EQ(canvas.At(5 + px(1900), rowMiddle), 0u);
    // The style-1 bottom segment of the last column is missing, its neighbour's is there.
    const int bottom = 10 + px(100 + 800);
    EXPECT_EQ(
        canvas.Count(0, 5 + px(100 + 900 * 12) + 2, bottom, 5 + px(100 + 900 * 13) - 2, bottom + 1),
        0);
    EXPECT_GT(
        canvas.Count(0, 5 + px(100 + 900 * 11) + 2, bottom, 5 + px(100 + 900 * 12) - 2, bottom + 1),
        0);
    // The cell's text is drawn inside its cell.
    const CTableCell* cell = table.GetCellAt(1, 2);
    const int l = 5 + px(cell->m_nTextX);
    const int t = 10 + px(cell->m_nTextY);
    const int r = 5 + px(cell->m_nTextX + cell->m_nTextWidth);
    const int b = 10 + px(cell->m_nTextY + cell->m_nTextHeight);
    EXPECT_LT(canvas.Count(0xFFFFFF, l, t, r, b), (r - l) * (b - t));
}

TEST(TableLayout, DrawingThroughAClipGivesTheFullDrawingsPixelsThere) {
    // A clip that cuts cells, one of them merged and starting above and left of it: inside the
    // clip the pixels of drawing the whole table, outside it nothing.
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    BuildGrid(table, "AABC/AABD/EFGH/IJKL");
    for (int j = 0; j < 4; ++j)
        *table.GetHorzBorder(2, j) = CTableBorder(9, 0);
    for (const auto& [row, column] : {std::pair{0, 0}, {0, 2}, {1, 3}, {2, 1}, {3, 2}, {3, 3}})
        TypeInto(table, row, column, u"MW\nWM\nmw");
    const auto draw = [&](Canvas& canvas, const CRect* clip, int mode) {
        if (clip)
            canvas.dc.IntersectClipRect(clip);
        CTextMeasure measure(&doc, &canvas.dc);
        table.Draw(&canvas.dc, 1.0, 5, 10, mode, &measure);
        measure.Restore(&canvas.dc);
    };
    Canvas full(300, 300);
    draw(full, nullptr, 0);
    const std::vector<int> widths = table.GetColumnWidths();
    const std::vector<int> heights = table.GetRowHeights();
    auto px = [&](int twips) { return TwipsToPixels(&full.dc, 1.0, twips); };
    const CRect clip(5 + px(100 + widths[0] + widths[1] / 2), 10 + px(100 + heights[0] / 2),
                     5 + px(100 + widths[0] + widths[1] + widths[2] + widths[3] / 2),
                     10 + px(100 + heights[0] + heights[1] + heights[2] / 3));
    Canvas clipped(300, 300);
    draw(clipped, &clip, 0);
    int inked = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 300; ++x) {
            const bool inside = clip.PtInRect(CPoint(x, y));
            ASSERT_EQ(clipped.At(x, y), inside ? full.At(x, y) : kWhite) << x << "," << y;
            inked += inside && !full.IsWhite(x, y);
        }
    }
    EXPECT_GT(inked, 200);
    // The same clip with the editing marks (a paragraph mark per cell line), as a picture.
    Canvas marked(300, 300);
    draw(marked, &clip, 1);
    ExpectGoldenImage(marked.bitmap.Image(), "tables/clip-cut-cells.png", 300, 300,
                      [](int, int) { return std::string("the table through the clip"); });
}
