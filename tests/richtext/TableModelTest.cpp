// The table grid: building, the stored form (golden bytes, round trips, malformed tables
// refused), column widths, the selection rectangle and the import's merges.
#include "FailedLoad.h"
#include "TableTestSupport.h"
#include "TestSupport.h"

#include "objects/items/PageAttributes.h"
#include "platform/Archive.h"
#include "richtext/elements/InlineElement.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// The record of a cell as the table writes it around the cell's own text record.
Bytes CellRecord(CTableCell* cell, int schema) {
    const Bytes text = StoreBytes([&](CArchive& ar) { cell->Store(ar, schema); });
    Bytes out =
        Cat({Le32(cell->m_nFirstRow), Le32(cell->m_nFirstColumn), Le32(cell->m_nLastRow),
             Le32(cell->m_nLastColumn), Le32(cell->m_x), Le32(cell->m_y), Le32(cell->m_nWidth),
             Le32(cell->m_nHeight), Le32(cell->m_nTextX), Le32(cell->m_nTextY),
             Le32(cell->m_nTextWidth), Le32(cell->m_nTextHeight), Bytes{cell->m_nVAlign}});
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

Bytes BorderBytes(const CTableBorder* border) {
    return Cat({Le32(static_cast<unsigned>(border->m_nStyle)), Le32(border->m_crColor)});
}

// A 2 x 3 table whose cell A covers two rows and two columns, with text and two odd borders.
void MakeSample(CTableModel& table) {
    BuildGrid(table, "AAB/AAC");
    TypeInto(table, 0, 0, u"表格 one");
    CTableCell* a = table.GetCellAt(0, 0);
    a->ApplyCharFormat(TRUE, 4, CString(), 0, 0, 1, 0, 0, 0);
    a->m_nVAlign = 64;
    TypeInto(table, 1, 2, u"c");
    *table.GetHorzBorder(0, 0) = CTableBorder(9, 0x0000FF);
    *table.GetVertBorder(1, 3) = CTableBorder(3, 0x00FF00);
    table.Relayout(FALSE);
}

Bytes Stored(CTableModel& table, int schema) {
    return StoreBytes([&](CArchive& ar) { table.Store(ar, schema); });
}

} // namespace

TEST(TableModel, BuildMakesSingleCellsOnTheDefaultGrid) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    table.Build(3, 3, nullptr);
    EXPECT_EQ(table.GetType(), 3);
    EXPECT_EQ(Grid(table), "ABC/DEF/GHI");
    EXPECT_EQ(CheckGrid(table), "");
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const CTableCell* cell = table.GetCellAt(r, c);
            EXPECT_EQ(cell->m_x, 105 + 900 * c);
            EXPECT_EQ(cell->m_y, 105 + 400 * r);
            EXPECT_EQ(cell->m_nWidth, 900);
            EXPECT_EQ(cell->m_nHeight, 400);
        }
    }
    EXPECT_EQ(table.GetWidth(), 2910);
    EXPECT_EQ(table.GetHeight(), 1410);
    int horizontal = 0;
    int vertical = 0;
    for (int i = 0; i <= 3; ++i) {
        for (int j = 0; j <= 3; ++j) {
            if (const CTableBorder* b = table.GetHorzBorder(i, j)) {
                ++horizontal;
                EXPECT_EQ(*b, CTableBorder(2, 0));
            }
            vertical += table.GetVertBorder(i, j) ? 1 : 0;
        }
    }
    EXPECT_EQ(horizontal, 12);
    EXPECT_EQ(vertical, 12);

    const int widths[] = {500, 1200};
    table.Build(1, 2, widths);
    EXPECT_EQ(table.GetWidth(), 1910);
    EXPECT_EQ(table.GetCellAt(0, 1)->m_x, 605);
    // Counts beyond the grid are brought into it.
    table.Build(0, 500, nullptr);
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetColumnCount(), 40);
}

TEST(TableModel, StoredFormWritesEachCellOnceAtItsLastSlot) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    MakeSample(table);
    CTableCell* a = table.GetCellAt(0, 0);
    CTableCell* b = table.GetCellAt(0, 2);
    CTableCell* c = table.GetCellAt(1, 2);
    Bytes expected = Cat({Le32(table.GetWidth()), Le32(table.GetHeight()), Le32(2), Le32(3)});
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j < 3; ++j)
            expected = Cat({expected, BorderBytes(table.GetHorzBorder(i, j))});
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j <= 3; ++j)
            expected = Cat({expected, BorderBytes(table.GetVertBorder(i, j))});
    // Slots (0,0) (0,1) (0,2) (1,0) (1,1) (1,2): 0, 0, 1 + B, 0, 1 + A, 1 + C.
    expected = Cat({expected, Le32(0), Le32(0), Le32(1), CellRecord(b, 2), Le32(0), Le32(1),
                    CellRecord(a, 2), Le32(1), CellRecord(c, 2)});
    EXPECT_EQ(Hex(Stored(table, 2)), Hex(expected));
    // The border records in the fixed part: the red thick top-left segment, the green dashed
    // right edge of row 1.
    const Bytes stored = Stored(table, 2);
    EXPECT_EQ(Bytes(stored.begin() + 16, stored.begin() + 24), Cat({Le32(9), Le32(0x0000FF)}));
    EXPECT_EQ(a->m_nFirstRow, 0);
    EXPECT_EQ(a->m_nLastColumn, 1);
}

TEST(TableModel, StoreAndLoadRestoreTheWholeTable) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    MakeSample(table);
    // The full form writes formats as indexes of the document's format table.
    table.RegisterFormats(0);
    for (int schema : {1, 2, 3}) {
        SCOPED_TRACE(schema);
        const Bytes bytes = Stored(table, schema);
        CTableModel loaded(&doc, nullptr);
        loaded.Build(1, 1, nullptr);
        LoadBytes(bytes, [&](CArchive& ar) { loaded.Load(ar, schema); });
        EXPECT_EQ(Grid(loaded), "AAB/AAC");
        EXPECT_EQ(CheckGrid(loaded), "");
        EXPECT_EQ(loaded.GetWidth(), table.GetWidth());
        EXPECT_EQ(loaded.GetHeight(), table.GetHeight());
        EXPECT_EQ(TextOf(loaded.GetCellAt(1, 1)), u"表格 one");
        EXPECT_EQ(loaded.GetCellAt(0, 0)->GetElement(0)->GetFormat().m_bBold, 1);
        EXPECT_EQ(loaded.GetCellAt(0, 0)->m_nVAlign, 64);
        EXPECT_EQ(loaded.GetCellAt(0, 0)->m_nTextY, table.GetCellAt(0, 0)->m_nTextY);
        EXPECT_EQ(*loaded.GetHorzBorder(0, 0), CTableBorder(9, 0x0000FF));
        EXPECT_EQ(*loaded.GetVertBorder(1, 3), CTableBorder(3, 0x00FF00));
        EXPECT_EQ(loaded.GetCellAt(0, 0)->GetParentObject(), &loaded);
        // Stored again, the loaded table writes the same bytes (the full form does not keep
        // carets, the clipboard form renames blocks).
        if (schema == 2) {
            EXPECT_EQ(Hex(Stored(loaded, schema)), Hex(bytes));
        }
    }
}

namespace {

// Offsets into the stored form of a 1 x 2 table of two empty cells (schema 2).
struct OneRow {
    static constexpr size_t rows = 8;
    static constexpr size_t columns = 12;
    static constexpr size_t firstBorder = 16;
    // (1 + 1) x 2 horizontal records and 1 x 3 vertical ones, 8 bytes each.
    static constexpr size_t firstFlag = 16 + (4 + 3) * 8;
    static constexpr size_t firstRecord = firstFlag + 4;
};

} // namespace

TEST(TableModel, MalformedTablesAreRefusedAndChangeNothing) {
    TestDoc doc;
    CTableModel source(&doc, nullptr);
    source.Build(1, 2, nullptr);
    const Bytes good = Stored(source, 2);
    // The second cell's record starts after the first cell's flag and record.
    const size_t cellBytes = CellRecord(source.GetCellAt(0, 0), 2).size();
    const size_t secondFlag = OneRow::firstRecord + cellBytes;
    const size_t secondRecord = secondFlag + 4;

    struct Case {
        const char* what;
        Bytes bytes;
        CArchiveException::Cause cause;
    };
    const Case cases[] = {
        {"no rows", Patch(good, OneRow::rows, Le32(0)), CArchiveException::badIndex},
        {"61 rows", Patch(good, OneRow::rows, Le32(61)), CArchiveException::badIndex},
        {"negative rows", Patch(good, OneRow::rows, Le32(0xFFFFFFFF)), CArchiveException::badIndex},
        {"41 columns", Patch(good, OneRow::columns, Le32(41)), CArchiveException::badIndex},
        {"no columns", Patch(good, OneRow::columns, Le32(0)), CArchiveException::badIndex},
        {"border style 14", Patch(good, OneRow::firstBorder, Le32(14)),
         CArchiveException::badClass},
        {"flag 2", Patch(good, OneRow::firstFlag, Le32(2)), CArchiveException::badClass},
        {"slot left uncovered", Patch(good, secondFlag, Le32(0)), CArchiveException::badIndex},
        {"cell not at its last slot", Patch(good, secondRecord + 12, Le32(0)),
         CArchiveException::badIndex},
        {"cell outside the grid", Patch(good, secondRecord, Le32(0xFFFFFFFF)),
         CArchiveException::badIndex},
        {"cells overlap", Patch(good, secondRecord + 4, Le32(0)), CArchiveException::badIndex},
        {"first after last", Patch(good, secondRecord + 4, Le32(2)), CArchiveException::badIndex},
        {"vertical alignment 5", Patch(good, secondRecord + 48, Bytes{5}),
         CArchiveException::badClass},
        {"coordinate too large", Patch(good, secondRecord + 16, Le32(0x40000000)),
         CArchiveException::badClass},
        {"total too large", Patch(good, 0, Le32(0x7FFFFFFF)), CArchiveException::badClass},
        {"truncated in the borders", Bytes(good.begin(), good.begin() + 30),
         CArchiveException::endOfFile},
        {"truncated in a cell", Bytes(good.begin(), good.end() - 3), CArchiveException::endOfFile},
    };
    CTableModel target(&doc, nullptr);
    BuildGrid(target, "AB/CC");
    TypeInto(target, 0, 0, u"kept");
    const Bytes before = Stored(target, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadFailure(c.bytes, [&](CArchive& ar) { target.Load(ar, 2); }), c.cause);
        EXPECT_EQ(Hex(Stored(target, 2)), Hex(before));
    }
    // Every shorter prefix fails the same clean way.
    for (size_t n = 0; n < good.size(); n += 7) {
        EXPECT_EQ(LoadFailure(Bytes(good.begin(), good.begin() + n),
                              [&](CArchive& ar) { target.Load(ar, 2); }),
                  CArchiveException::endOfFile);
    }
    EXPECT_EQ(Hex(Stored(target, 2)), Hex(before));
}

TEST(TableModel, EveryTruncatedOrCorruptedRecordChangesNothing) {
    TestDoc doc;
    CTableModel source(&doc, nullptr);
    BuildGrid(source, "AA/BC");
    TypeInto(source, 1, 1, u"z");
    *source.GetVertBorder(1, 2) = CTableBorder(9, 0xFF);
    StoredForm<CTableModel> form{[&] {
                                     auto table = std::make_unique<CTableModel>(&doc, nullptr);
                                     BuildGrid(*table, "AB/AC");
                                     return table;
                                 },
                                 [](CTableModel& t, CArchive& ar) { t.Load(ar, 2); },
                                 [](CTableModel& t, CArchive& ar) { t.Store(ar, 2); }};
    ExpectFailedLoadsChangeNothing(form, Stored(source, 2));
}

TEST(TableModel, FailedLoadLeavesThePageActiveTextAlone) {
    TestDoc doc;
    CPageAttributes& attrs = *doc.GetPageAttributes();
    CTableModel source(&doc, nullptr);
    source.Build(1, 2, nullptr);
    // A working-form record of the first cell says it is the active text.
    attrs.SetActiveText(source.GetCellAt(0, 0));
    Bytes bytes = Stored(source, 2);
    attrs.SetActiveText(nullptr);
    CTextBlock page(&doc, nullptr);
    attrs.SetActiveText(&page);
    attrs.m_charFormat.m_nSize = 333;

    CTableModel target(&doc, nullptr);
    target.Build(2, 2, nullptr);
    // Damage the end: the first cell has been read (and made itself active) before the failure.
    const Bytes damaged(bytes.begin(), bytes.end() - 2);
    EXPECT_EQ(LoadFailure(damaged, [&](CArchive& ar) { target.Load(ar, 2); }),
              CArchiveException::endOfFile);
    EXPECT_EQ(attrs.GetActiveText(), &page);
    EXPECT_EQ(attrs.m_charFormat.m_nSize, 333);

    // A good load may make a cell active; the cells it replaced never stay active.
    attrs.SetActiveText(target.GetCellAt(1, 1));
    LoadBytes(bytes, [&](CArchive& ar) { target.Load(ar, 2); });
    EXPECT_EQ(attrs.GetActiveText(), target.GetCellAt(0, 0));
    attrs.SetActiveText(target.GetCellAt(0, 1));
    target.DeleteAll();
    EXPECT_EQ(attrs.GetActiveText(), nullptr);
}

TEST(TableModel, ColumnWidthsAndRowHeightsFollowTheCellsThatEndThere) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    BuildGrid(table, "ABB/CDD");
    EXPECT_EQ(table.GetColumnWidths(), (std::vector<int>{900, 0, 1800}));
    EXPECT_EQ(table.GetRowHeights(), (std::vector<int>{400, 400}));
    BuildGrid(table, "AB/AC/DE");
    EXPECT_EQ(table.GetRowHeights(), (std::vector<int>{400, 400, 400}));
    BuildGrid(table, "AB/AB/CD");
    EXPECT_EQ(table.GetRowHeights(), (std::vector<int>{0, 800, 400}));
}

TEST(TableModel, SelectionRectangleSpansTheTwoCornerCells) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    BuildGrid(table, "ABC/ADE/AFG");
    struct Case {
        CCellPos start, end, topLeft, bottomRight;
    };
    const Case cases[] = {
        // The start on the second row of the tall cell, the end on row 0 of the next column.
        {{1, 0}, {0, 1}, {0, 0}, {2, 1}},
        {{1, 1}, {1, 1}, {1, 1}, {1, 1}},
        {{2, 2}, {0, 1}, {0, 1}, {2, 2}},
        // Positions outside the grid (a stale or damaged selection) are brought into it.
        {{9, 9}, {-3, 1}, {0, 1}, {2, 2}},
    };
    for (const Case& c : cases) {
        SelectCells(table, c.start, c.end);
        CCellPos tl;
        CCellPos br;
        table.GetSelectionRect(&tl, &br);
        EXPECT_EQ(tl, c.topLeft);
        EXPECT_EQ(br, c.bottomRight);
    }
}

TEST(TableModel, ImportMergesRowsByFlagsAndCellsUpwards) {
    TestDoc doc;
    CTableModel table(&doc, nullptr);
    table.Build(2, 3, nullptr);
    const char flags[] = {0, 1, 1};
    table.MergeRowByFlags(0, flags);
    EXPECT_EQ(Grid(table), "AAA/BCD");
    const CTableCell* merged = table.GetCellAt(0, 0);
    EXPECT_EQ(merged->m_x + merged->m_nWidth, 105 + 2700);

    CTableCell* cell = table.ImportCell(1, 1, 3, 64, FALSE);
    EXPECT_EQ(cell, table.GetCellAt(1, 1));
    EXPECT_EQ(cell->GetParaFormat().m_nAlign, CParaFormat::alignCenter);
    EXPECT_EQ(cell->m_nVAlign, 64);
    // Merging up needs the cell above to cover the same columns.
    EXPECT_EQ(table.ImportCell(1, 1, 1, 16, TRUE), table.GetCellAt(1, 1));
    EXPECT_EQ(Grid(table), "AAA/BCD");

    table.Build(2, 2, nullptr);
    CTableCell* above = table.GetCellAt(0, 1);
    EXPECT_EQ(table.ImportCell(1, 1, 1, 16, TRUE), above);
    EXPECT_EQ(Grid(table), "AB/CB");
    EXPECT_EQ(above->m_nHeight, 800);
    EXPECT_EQ(CheckGrid(table), "");
}
