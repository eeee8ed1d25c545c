// Cell units: what a copied range writes, and pasting it as cells, rows or columns.
#include "TableTestSupport.h"
#include "TestSupport.h"

#include "objects/items/PageAttributes.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// The unit of a range of a source table whose every cell holds its row and column ("11").
Bytes UnitOf(CTableModel& source, CCellPos start, CCellPos end) {
    SelectCells(source, start, end);
    return StoreBytes([&](CArchive& ar) { source.StoreCellUnit(ar); });
}

void Label(CTableModel& table) {
    for (int r = 0; r < table.GetRowCount(); ++r) {
        for (int c = 0; c < table.GetColumnCount(); ++c) {
            CTableCell* cell = table.GetCellAt(r, c);
            if (cell->m_nFirstRow == r && cell->m_nFirstColumn == c)
                TypeInto(table, r, c, std::u16string{char16_t(u'0' + r), char16_t(u'0' + c)});
        }
    }
}

enum class Paste { cells, rows, columns };

// Reads a unit's header and pastes it as asked.
void PasteFrom(CArchive& ar, CTableModel& table, Paste how) {
    BYTE shape = 0;
    int rows = 0;
    int columns = 0;
    ar >> shape >> rows >> columns;
    if (how == Paste::cells)
        table.PasteCells(ar, rows, columns);
    else if (how == Paste::rows)
        table.PasteRows(ar, rows, columns);
    else
        table.PasteColumns(ar, rows, columns);
}

void PasteUnit(CTableModel& table, const Bytes& unit, Paste how) {
    LoadBytes(unit, [&](CArchive& ar) { PasteFrom(ar, table, how); });
}

} // namespace

TEST(TableUnits, UnitHoldsTheRangeShapeAndEverySlotsText) {
    TestDoc doc;
    CTableModel source(&doc, nullptr);
    BuildGrid(source, "ABB/CDE/FGH");
    Label(source);
    struct Case {
        CCellPos start, end;
        BYTE shape;
        int rows, columns;
    };
    const Case cases[] = {
        {{1, 1}, {2, 2}, 1, 2, 2},
        {{1, 2}, {1, 0}, 2, 1, 3},
        {{0, 1}, {2, 1}, 3, 3, 2}, // the merged cell widens the rectangle to column 2
        {{0, 0}, {2, 2}, 3, 3, 3},
    };
    for (const Case& c : cases) {
        const Bytes unit = UnitOf(source, c.start, c.end);
        EXPECT_EQ(Bytes(unit.begin(), unit.begin() + 9),
                  Cat({Bytes{c.shape}, Le32(c.rows), Le32(c.columns)}));
    }
    // A merged cell is written once for every slot it covers.
    const Bytes unit = UnitOf(source, {0, 1}, {0, 2});
    const Bytes record = StoreBytes([&](CArchive& ar) { source.GetCellAt(0, 1)->Store(ar, 3); });
    EXPECT_EQ(Hex(unit), Hex(Cat({Bytes{1}, Le32(1), Le32(2), record, record})));
}

TEST(TableUnits, PastedCellsFillTheGridFromTheCurrentCell) {
    TestDoc doc;
    CTableModel source(&doc, nullptr);
    BuildGrid(source, "ABB/CDE");
    Label(source);
    // The page's one selection serves both tables: the units are taken first.
    const Bytes block = UnitOf(source, {0, 0}, {1, 1});
    const Bytes merged = UnitOf(source, {0, 1}, {0, 2});
    CTableModel target(&doc, nullptr);
    target.Build(3, 3, nullptr);
    // A 2 x 2 block at the last row: the texts meant for the row below are dropped.
    SelectCells(target, {2, 1}, {2, 1});
    PasteUnit(target, block, Paste::cells);
    EXPECT_EQ(TextOf(target.GetCellAt(2, 1)), u"00");
    EXPECT_EQ(TextOf(target.GetCellAt(2, 2)), u"01");
    EXPECT_EQ(target.GetRowCount(), 3);
    // The merged cell's text arrives in both target cells.
    SelectCells(target, {0, 0}, {0, 0});
    PasteUnit(target, merged, Paste::cells);
    EXPECT_EQ(TextOf(target.GetCellAt(0, 0)), u"01");
    EXPECT_EQ(TextOf(target.GetCellAt(0, 1)), u"01");
    // A pasted text is laid out in its new cell's own box.
    EXPECT_EQ(target.GetCellAt(0, 1)->GetBoxWidth(), target.GetCellAt(0, 1)->m_nWidth - 80);
    EXPECT_EQ(CheckGrid(target), "");
}

TEST(TableUnits, PastedRowsAndColumnsAreInsertedWithinTheLimits) {
    TestDoc doc;
    CPageAttributes& attrs = *doc.GetPageAttributes();
    CTableModel source(&doc, nullptr);
    source.Build(3, 3, nullptr);
    Label(source);
    const Bytes twoRows = UnitOf(source, {0, 0}, {1, 2});
    const Bytes threeColumns = UnitOf(source, {0, 0}, {2, 2});

    CTableModel target(&doc, nullptr);
    target.Build(3, 3, nullptr);
    SelectCells(target, {0, 1}, {0, 1});
    PasteUnit(target, twoRows, Paste::rows);
    EXPECT_EQ(target.GetRowCount(), 5);
    EXPECT_EQ(TextOf(target.GetCellAt(1, 0)), u"00");
    EXPECT_EQ(TextOf(target.GetCellAt(2, 2)), u"12");
    // The inserted rows are selected across all columns and no cell is the active text.
    EXPECT_EQ(attrs.m_cellStart, CCellPos(1, 0));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(2, 2));
    EXPECT_EQ(attrs.GetActiveText(), nullptr);

    // A 58-row table takes one row; the second unit row goes into the row below it.
    target.Build(58, 2, nullptr);
    SelectCells(target, {56, 0}, {56, 0});
    PasteUnit(target, twoRows, Paste::rows);
    EXPECT_EQ(target.GetRowCount(), 59);
    EXPECT_EQ(TextOf(target.GetCellAt(57, 0)), u"00");
    EXPECT_EQ(TextOf(target.GetCellAt(58, 1)), u"11");
    // At 59 rows nothing is read and nothing changes.
    PasteUnit(target, twoRows, Paste::rows);
    EXPECT_EQ(target.GetRowCount(), 59);

    // Three columns into 37: two are inserted; the third column's texts go into the column
    // right of them.
    target.Build(2, 37, nullptr);
    SelectCells(target, {0, 35}, {0, 35});
    PasteUnit(target, threeColumns, Paste::columns);
    EXPECT_EQ(target.GetColumnCount(), 39);
    EXPECT_EQ(TextOf(target.GetCellAt(0, 36)), u"00");
    EXPECT_EQ(TextOf(target.GetCellAt(1, 37)), u"11");
    EXPECT_EQ(TextOf(target.GetCellAt(1, 38)), u"12");
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 36));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(1, 37));
    PasteUnit(target, threeColumns, Paste::columns);
    EXPECT_EQ(target.GetColumnCount(), 39);
    EXPECT_EQ(CheckGrid(target), "");
}

TEST(TableUnits, DamagedUnitsChangeNothing) {
    TestDoc doc;
    CTableModel source(&doc, nullptr);
    source.Build(2, 2, nullptr);
    Label(source);
    const Bytes unit = UnitOf(source, {0, 0}, {1, 1});
    CTableModel target(&doc, nullptr);
    target.Build(2, 2, nullptr);
    SelectCells(target, {0, 0}, {0, 0});
    const Bytes truncated(unit.begin(), unit.end() - 4);
    for (Paste how : {Paste::cells, Paste::rows, Paste::columns}) {
        EXPECT_EQ(LoadFailure(truncated,
                              [&](CArchive& ar) {
                                  BYTE shape = 0;
                                  int rows = 0;
                                  int columns = 0;
                                  ar >> shape >> rows >> columns;
                                  if (how == Paste::cells)
                                      target.PasteCells(ar, rows, columns);
                                  else if (how == Paste::rows)
                                      target.PasteRows(ar, rows, columns);
                                  else
                                      target.PasteColumns(ar, rows, columns);
                              }),
                  CArchiveException::endOfFile);
        EXPECT_EQ(Grid(target), "AB/CD");
        EXPECT_EQ(TextOf(target.GetCellAt(0, 0)), u"");
    }
    // Counts the grid could never have are refused before anything is read.
    for (const Bytes& counts : {Cat({Le32(0), Le32(1)}), Cat({Le32(61), Le32(1)}),
                                Cat({Le32(1), Le32(41)}), Cat({Le32(0xFFFFFFFF), Le32(2)})}) {
        EXPECT_EQ(LoadFailure(Cat({counts, Bytes(unit.begin() + 9, unit.end())}),
                              [&](CArchive& ar) {
                                  int rows = 0;
                                  int columns = 0;
                                  ar >> rows >> columns;
                                  target.PasteCells(ar, rows, columns);
                              }),
                  CArchiveException::badIndex);
    }
}
