// RTF of tables: a golden two-row table, the cell definitions of merged cells and alignments,
// ranges of cells, the faces and colours every cell registers, and the table item's RTF forms.
#include "RtfCheck.h"
#include "TableTestSupport.h"

#include "objects/boxes/TableItem.h"
#include "richtext/tables/TableBorder.h"
#include "richtext/text/RtfColorTable.h"
#include "richtext/text/RtfFontTable.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

struct TableRtf {
    TableRtf() : table(&doc, nullptr) {}
    std::string Write() {
        return WrittenText([&](FILE* f) { EXPECT_TRUE(table.WriteRtf(f, &fonts, &colors)); });
    }
    std::string WriteCells(CCellPos topLeft, CCellPos bottomRight) {
        return WrittenText([&](FILE* f) {
            EXPECT_TRUE(table.WriteRtfCells(f, &fonts, &colors, topLeft, bottomRight));
        });
    }

    TestDoc doc;
    CTableModel table;
    CRtfFontTable fonts;
    CRtfColorTable colors;
};

// The lines of the RTF that start with prefix.
std::vector<std::string> LinesStartingWith(const std::string& rtf, const std::string& prefix) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < rtf.size()) {
        size_t end = rtf.find('\n', start);
        if (end == std::string::npos)
            end = rtf.size();
        const std::string line = rtf.substr(start, end - start);
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

const char* const kBorders = "\\clbrdrt\\brdrs\\brdrw10 \n\\clbrdrl\\brdrs\\brdrw10 \n"
                             "\\clbrdrb\\brdrs\\brdrw10 \n\\clbrdrr\\brdrs\\brdrw10 \n";
const char* const kRowStart = "\\pard\\qj\\li0\\ri0\\nowidctlpar\\intbl\\aspalpha\\aspnum\\faauto"
                              "\\adjustright\\rin0\\lin0\n{\n";
const char* const kTableEnd = "\\pard \\qj \\li0\\ri0\\nowidctlpar\\aspalpha\\aspnum\\faauto"
                              "\\adjustright\\rin0\\lin0\\itap0 \n{\\par}";

} // namespace

TEST(TableRtf, GoldenTableOfTwoRows) {
    TableRtf t;
    const int widths[] = {900, 1200};
    t.table.Build(2, 2, widths);
    TypeInto(t.table, 0, 0, u"ab");
    TypeInto(t.table, 1, 1, u"中");
    // Cells with no lines still write single borders.
    for (int i = 0; i <= 2; ++i) {
        for (int j = 0; j <= 2; ++j) {
            if (CTableBorder* b = t.table.GetHorzBorder(i, j))
                *b = CTableBorder(1, 0);
            if (CTableBorder* b = t.table.GetVertBorder(i, j))
                *b = CTableBorder(1, 0);
        }
    }
    t.table.GetCellAt(0, 1)->m_nVAlign = 16;
    t.table.GetCellAt(1, 0)->m_nVAlign = 64;
    const std::string rtf = t.Write();
    const std::string cell = "\\ql\\fi0\\li0\\ri0\\sl262\n\\f0\\cf0\\fs21 \\b0 \\i0 \\ul0 ";
    EXPECT_EQ(rtf, std::string("\\trowd \n") + "\\clvertalc \n" + kBorders + "\\cellx900\n" +
                       "\\clvertalt \n" + kBorders + "\\cellx2100\n" + kRowStart + cell +
                       "ab\n\\cell\n" + cell + "\n\\cell\n" + "}\n\\row\n" + "\\trowd \n" +
                       "\\clvertalb \n" + kBorders + "\\cellx900\n" + "\\clvertalc \n" + kBorders +
                       "\\cellx2100\n" + kRowStart + cell + "\n\\cell\n" + cell +
                       "\\uc2\\u20013\\'d6\\'d0\n\\cell\n" + "}\n\\row\n" + kTableEnd);
    EXPECT_EQ(CheckRtfStructure("{" + rtf + "}"), "");
}

TEST(TableRtf, MergedCellsDefineTheirRowsAndEdges) {
    const struct {
        const char* grid;
        // Per row: the merge, alignment and edge words of its cell definitions.
        std::vector<std::vector<std::string>> rows;
        // Per row: how many texts and how many place holders.
        std::vector<std::pair<int, int>> cells;
    } cases[] = {
        // The left column is one cell over both rows: its text in row 0, a place in row 1.
        {"AB/AC",
         {{"\\clvmgf ", "\\cellx900", "\\cellx1800"}, {"\\clvmrg ", "\\cellx900", "\\cellx1800"}},
         {{2, 0}, {1, 1}}},
        // One cell over two columns: one edge at the sum of both widths.
        {"AA/BC", {{"\\cellx1800"}, {"\\cellx900", "\\cellx1800"}}, {{1, 0}, {2, 0}}},
        // A block of two by two beside a single cell, then a full row.
        {"AAB/AAC/DEF",
         {{"\\clvmgf ", "\\cellx1800", "\\cellx2700"},
          {"\\clvmrg ", "\\cellx1800", "\\cellx2700"},
          {"\\cellx900", "\\cellx1800", "\\cellx2700"}},
         {{2, 0}, {1, 1}, {3, 0}}},
    };
    for (const auto& c : cases) {
        TableRtf t;
        BuildGrid(t.table, c.grid);
        ASSERT_EQ(Grid(t.table), c.grid);
        const std::string rtf = t.Write();
        EXPECT_EQ(CheckRtfStructure("{" + rtf + "}"), "") << c.grid;
        size_t at = 0;
        for (size_t r = 0; r < c.rows.size(); ++r) {
            const size_t rowStart = rtf.find("\\trowd \n", at);
            const size_t rowEnd = rtf.find("\\row\n", rowStart);
            ASSERT_NE(rowEnd, std::string::npos) << c.grid << " row " << r;
            const std::string row = rtf.substr(rowStart, rowEnd - rowStart);
            std::vector<std::string> words;
            for (const char* prefix : {"\\clvm", "\\cellx"}) {
                for (const std::string& line : LinesStartingWith(row, prefix))
                    words.push_back(line);
            }
            std::vector<std::string> expected = c.rows[r];
            std::sort(words.begin(), words.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(words, expected) << c.grid << " row " << r;
            // Every cell definition has the four borders.
            EXPECT_EQ(LinesStartingWith(row, "\\clbrdrt").size(),
                      LinesStartingWith(row, "\\cellx").size());
            // A text starts with its run's font reference and ends with a line "\cell"; a
            // place holder is such a line alone.
            const size_t texts = LinesStartingWith(row, "\\f0\\cf").size();
            const size_t places = LinesStartingWith(row, "\\cell").size() -
                                  LinesStartingWith(row, "\\cellx").size() - texts;
            EXPECT_EQ(std::make_pair(int(texts), int(places)), c.cells[r]) << c.grid << " " << r;
            at = rowEnd + 1;
        }
        EXPECT_EQ(rtf.find("\\trowd", at), std::string::npos) << c.grid;
    }
}

TEST(TableRtf, MergeWordComesBeforeTheAlignment) {
    TableRtf t;
    BuildGrid(t.table, "AB/AC");
    t.table.GetCellAt(0, 0)->m_nVAlign = 32;
    const std::string rtf = t.Write();
    EXPECT_EQ(rtf.find("\\trowd \n\\clvmgf \n\\clvertalc \n\\clbrdrt"), 0u);
    EXPECT_NE(rtf.find("\\trowd \n\\clvmrg \n\\clvertalc \n\\clbrdrt"), std::string::npos);
}

TEST(TableRtf, RangesWriteTheirRowsAndColumnsOnly) {
    TableRtf t;
    BuildGrid(t.table, "ABC/DDE/FGH");
    TypeInto(t.table, 1, 0, u"d");
    TypeInto(t.table, 2, 2, u"h");
    const struct {
        CCellPos topLeft;
        CCellPos bottomRight;
        std::vector<std::string> edges; // the \cellx lines, row after row
        int rows;
    } cases[] = {
        // A cell that starts in the range and reaches beyond it adds its whole width.
        {{1, 0}, {2, 0}, {"\\cellx1800", "\\cellx900"}, 2},
        // A cell that starts left of the range is not met.
        {{1, 1}, {1, 2}, {"\\cellx900"}, 1},
        {{0, 0}, {0, 2}, {"\\cellx900", "\\cellx1800", "\\cellx2700"}, 1},
        // Positions outside the grid are brought into it.
        {{-5, -5},
         {99, 99},
         {"\\cellx900", "\\cellx1800", "\\cellx2700", "\\cellx1800", "\\cellx2700", "\\cellx900",
          "\\cellx1800", "\\cellx2700"},
         3},
    };
    for (const auto& c : cases) {
        const std::string rtf = t.WriteCells(c.topLeft, c.bottomRight);
        EXPECT_EQ(LinesStartingWith(rtf, "\\cellx"), c.edges);
        EXPECT_EQ(LinesStartingWith(rtf, "\\row").size(), size_t(c.rows));
        EXPECT_EQ(CheckRtfStructure("{" + rtf + "}"), "");
    }
    const std::string whole = t.WriteCells({0, 0}, {2, 2});
    EXPECT_EQ(whole, t.Write());
    EXPECT_NE(whole.find("d\n\\cell\n"), std::string::npos);
    EXPECT_NE(whole.find("h\n\\cell\n"), std::string::npos);
}

TEST(TableRtf, EveryCellRegistersItsFacesAndColoursOnceInRowOrder) {
    TableRtf t;
    BuildGrid(t.table, "AAB/CDE");
    auto format = [](const char16_t* face, COLORREF color) {
        CCharFormat f;
        f.m_strFace = face;
        f.m_nSize = 210;
        f.m_crColor = color;
        return f;
    };
    // Texts typed in reverse order: the registration follows the grid, not the typing.
    const struct {
        int row, column;
        const char16_t* face;
        COLORREF color;
    } texts[] = {
        {1, 2, u"Arial", 0x0000FF}, {0, 2, u"Courier New", 0x00FF00}, {0, 0, u"Georgia", 0xFF0000}};
    for (const auto& x : texts) {
        CTableCell* cell = t.table.GetCellAt(x.row, x.column);
        cell->InsertText(u"x", format(x.face, x.color), u"SimSun", x.face);
    }
    t.table.CollectRtfFonts(&t.fonts);
    t.table.CollectRtfColors(&t.colors);
    std::vector<std::u16string> faces;
    for (int i = 0; i < t.fonts.GetCount(); ++i)
        faces.push_back(t.fonts.GetAt(i).m_strFace.Str());
    EXPECT_EQ(faces, (std::vector<std::u16string>{u"Georgia", u"Courier New", u"Arial"}));
    std::vector<COLORREF> colors;
    for (int i = 0; i < t.colors.GetCount(); ++i)
        colors.push_back(t.colors.GetAt(i));
    EXPECT_EQ(colors, (std::vector<COLORREF>{0xFF0000, 0x00FF00, 0x0000FF}));
}

TEST(TableRtf, TheTableItemWritesItsGridForBothForms) {
    TestDoc doc;
    CTableItem item(&doc, nullptr);
    BuildGrid(*item.GetModel(), "AB");
    TypeInto(*item.GetModel(), 0, 1, u"x");
    CRtfFontTable fonts;
    CRtfColorTable colors;
    const std::string grid =
        WrittenText([&](FILE* f) { item.GetModel()->WriteRtf(f, &fonts, &colors); });
    EXPECT_EQ(
        WrittenText([&](FILE* f) { EXPECT_EQ(item.ExportRtfPicture(f, &fonts, &colors), 1); }),
        grid);
    EXPECT_EQ(WrittenText([&](FILE* f) {
                  EXPECT_EQ(item.ExportRtfShape(f, 500, 700, &fonts, &colors), 1);
              }),
              grid);
}
