// Splitting the current cell: the counts offered, the eight ways a cell is split, the limits,
// and the interactive command with its dialog and its message to the peer.
#include "TableTestSupport.h"

#include "objects/items/PageAttributes.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// A document whose page counts its undo steps, that answers the split dialog by choosing the
// given entries and records what it sends to the peer.
class SplitDoc : public CIkoDoc {
public:
    CPageSet* GetPageSet() override { return &m_pageSet; }
    BOOL IsWordDoc() override { return TRUE; }
    BOOL RunSplitCellDialog(const std::vector<WORD>& rowChoices,
                            const std::vector<WORD>& columnChoices, int* rows,
                            int* columns) override {
        m_rowsOffered = rowChoices;
        m_columnsOffered = columnChoices;
        if (!m_bConfirm)
            return FALSE;
        *rows = rowChoices[static_cast<size_t>(m_nRowItem)];
        *columns = columnChoices[static_cast<size_t>(m_nColumnItem)];
        return TRUE;
    }
    void SendTableSplit(int rows, int columns) override { m_sent.emplace_back(rows, columns); }

    CountingPageSet m_pageSet;
    bool m_bConfirm = true;
    int m_nRowItem = 0;
    int m_nColumnItem = 0;
    std::vector<WORD> m_rowsOffered;
    std::vector<WORD> m_columnsOffered;
    std::vector<std::pair<int, int>> m_sent;
};

} // namespace

TEST(TableSplit, CountsOfferedForASpan) {
    EXPECT_EQ(CTableModel::GetSplitCounts(1, 3), (std::vector<WORD>{1, 2, 3}));
    EXPECT_EQ(CTableModel::GetSplitCounts(6, 1), (std::vector<WORD>{1, 2, 3, 6}));
    EXPECT_EQ(CTableModel::GetSplitCounts(6, 40), (std::vector<WORD>{1, 2, 3, 6}));
    EXPECT_EQ(CTableModel::GetSplitCounts(7, 40), (std::vector<WORD>{1, 7}));
    EXPECT_TRUE(CTableModel::GetSplitCounts(1, 0).empty());
}

TEST(TableSplit, GridsBeforeAndAfter) {
    struct Case {
        const char* before;
        CCellPos cell;
        int rows;
        int columns;
        const char* after;
    };
    const Case cases[] = {
        // New columns: the other rows' cells in that column grow across them.
        {"AB/CD", {0, 0}, 1, 3, "ABCD/EEEF"},
        // Divided columns: the grid stays.
        {"AAAA/BCDE", {0, 0}, 1, 2, "AABB/CDEF"},
        {"AB/CD", {1, 1}, 2, 1, "AB/CD/CE"},
        {"AB/AC/DE", {0, 0}, 2, 1, "AB/CD/EF"},
        // Both at once: divided, divided then added, added then divided, added twice.
        {"AAB/AAC", {0, 0}, 2, 2, "ABC/DEF"},
        {"AB/AC", {0, 0}, 2, 2, "ABC/DEF"},
        {"AAB/CDE", {0, 0}, 2, 2, "ABC/DEC/FGH"},
        {"AB/CD", {0, 0}, 2, 2, "ABC/DEC/FFG"},
        // One part each way changes nothing.
        {"AB/CD", {0, 1}, 1, 1, "AB/CD"},
    };
    SplitDoc doc;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        CTableModel table(&doc, nullptr);
        BuildGrid(table, c.before);
        ASSERT_EQ(Grid(table), c.before);
        TypeInto(table, c.cell.m_nRow, c.cell.m_nColumn, u"x");
        SelectCells(table, c.cell, c.cell);
        EXPECT_TRUE(table.SplitCell(c.rows, c.columns));
        EXPECT_EQ(Grid(table), c.after);
        EXPECT_EQ(CheckGrid(table), "");
        // The top-left part keeps the text and is the one selected cell.
        const CTableCell* kept = table.GetCell(doc.GetPageAttributes()->m_cellStart);
        EXPECT_EQ(TextOf(kept), u"x");
        EXPECT_EQ(doc.GetPageAttributes()->m_cellStart, doc.GetPageAttributes()->m_cellEnd);
    }
}

TEST(TableSplit, NewGridLinesMakePartsOfAMinimumSize) {
    SplitDoc doc;
    CTableModel table(&doc, nullptr);
    table.Build(2, 2, nullptr);
    SelectCells(table, {0, 0}, {0, 0});
    // 900 into 4 is 225, raised to 290: the table grows by 4 x 290 - 900.
    ASSERT_TRUE(table.SplitCell(1, 4));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(table.GetCellAt(0, c)->m_nWidth, 290);
    EXPECT_EQ(table.GetWidth(), 2010 + 260);
    const CTableCell* below = table.GetCellAt(1, 0);
    EXPECT_EQ(below->m_nWidth, 1160);
    EXPECT_EQ(below->m_nLastColumn, 3);

    table.Build(1, 2, nullptr);
    SelectCells(table, {0, 1}, {0, 1});
    // 400 into 3 is 134, raised to 400: the table grows by 800.
    ASSERT_TRUE(table.SplitCell(3, 1));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(table.GetCellAt(r, 1)->m_nHeight, 400);
    EXPECT_EQ(table.GetHeight(), 610 + 800);
    EXPECT_EQ(CheckGrid(table), "");
}

TEST(TableSplit, BordersKeepTheirGridPositions) {
    SplitDoc doc;
    CTableModel table(&doc, nullptr);
    table.Build(1, 4, nullptr);
    *table.GetVertBorder(0, 3) = CTableBorder(10, 0);
    SelectCells(table, {0, 1}, {0, 1});
    ASSERT_TRUE(table.SplitCell(1, 2));
    // The thick line stays at grid line 3 although the cells there moved right; the new
    // positions at the right end get default records.
    EXPECT_EQ(table.GetVertBorder(0, 3)->m_nStyle, 10);
    EXPECT_EQ(*table.GetVertBorder(0, 5), CTableBorder(2, 0));
    EXPECT_EQ(*table.GetHorzBorder(1, 4), CTableBorder(2, 0));
}

TEST(TableSplit, RefusedSplitsChangeNothing) {
    SplitDoc doc;
    CTableModel table(&doc, nullptr);
    BuildGrid(table, "AAAA/BCDE");
    SelectCells(table, {0, 0}, {0, 0});
    const struct {
        int rows, columns;
    } refused[] = {{0, 1}, {1, 0}, {-2, 2}, {1, 3}, {1, 5}, {62, 1}, {60, 1}, {1, 0x7FFFFFFF}};
    for (const auto& r : refused) {
        EXPECT_FALSE(table.SplitCell(r.rows, r.columns)) << r.rows << " x " << r.columns;
        EXPECT_EQ(Grid(table), "AAAA/BCDE");
    }
    EXPECT_EQ(doc.m_pageSet.m_nUndo, 0);
    // 59 parts reach the limit of 60 rows; the split is one undo step.
    EXPECT_TRUE(table.SplitCell(59, 1));
    EXPECT_EQ(table.GetRowCount(), 60);
    EXPECT_EQ(doc.m_pageSet.m_nUndo, 1);
    EXPECT_EQ(CheckGrid(table), "");
}

TEST(TableSplit, CanSplitOnlyOneCellWhileTheGridCanGrow) {
    SplitDoc doc;
    CTableModel table(&doc, nullptr);
    table.Build(59, 39, nullptr);
    SelectCells(table, {0, 0}, {0, 0});
    EXPECT_FALSE(table.CanSplitCell());
    table.Build(59, 38, nullptr);
    EXPECT_TRUE(table.CanSplitCell());
    SelectCells(table, {0, 0}, {0, 1});
    EXPECT_FALSE(table.CanSplitCell());
}

TEST(TableSplit, TheCommandOffersTheCountsSplitsAndTellsThePeer) {
    SplitDoc doc;
    CTableModel table(&doc, nullptr);
    BuildGrid(table, "AAAAAA/BCDEFG/HIJKLM");
    SelectCells(table, {0, 0}, {0, 0});
    // A cell one row high in a 3-row table may become up to 58 rows; six columns divide by
    // 1, 2, 3 and 6. Choosing 2 rows and 3 columns:
    doc.m_nRowItem = 1;
    doc.m_nColumnItem = 2;
    table.OnSplitCell();
    EXPECT_EQ(doc.m_rowsOffered.size(), 58u);
    EXPECT_EQ(doc.m_columnsOffered, (std::vector<WORD>{1, 2, 3, 6}));
    ASSERT_EQ(doc.m_sent, (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(Grid(table), "AABBCC/DDEEFF/GHIJKL/MNOPQR");
    EXPECT_EQ(CheckGrid(table), "");

    // With 60 rows a one-row cell is offered the row count 1 only; a cancelled dialog splits
    // and sends nothing.
    table.Build(60, 1, nullptr);
    SelectCells(table, {0, 0}, {0, 0});
    doc.m_bConfirm = false;
    table.OnSplitCell();
    EXPECT_EQ(doc.m_rowsOffered, (std::vector<WORD>{1}));
    EXPECT_EQ(doc.m_sent.size(), 1u);
    EXPECT_EQ(table.GetRowCount(), 60);
}
