// Table layout: relaying out a table of R x C cells that each hold a few words (R = C / 2 * 3
// for the argument C columns, up to the largest table of 60 x 40), and fitting one cell
// after a character is typed into it. The relayout visits every cell once and every row line
// once, so it should grow with the cell count times the row count at most.
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>

namespace {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_TableLayout";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

class BenchDoc : public CIkoDoc {
public:
    CPageSet* GetPageSet() override { return &m_pageSet; }
    BOOL IsWordDoc() override { return TRUE; }
    CPageSet m_pageSet;
};

void Fill(CTableModel& table, int columns) {
    table.Build(std::min(60, columns * 3 / 2), columns, nullptr);
    for (int r = 0; r < table.GetRowCount(); ++r) {
        for (int c = 0; c < table.GetColumnCount(); ++c) {
            CTableCell* cell = table.GetCellAt(r, c);
            cell->InsertText(u"cell text 12", cell->GetCharFormat(), u"SimSun", u"Times New Roman");
        }
    }
    table.Relayout(FALSE);
}

void BM_Relayout(benchmark::State& state) {
    EnsureApplication();
    BenchDoc doc;
    CTableModel table(&doc, nullptr);
    Fill(table, static_cast<int>(state.range(0)));
    for (auto _ : state)
        table.Relayout(FALSE);
    state.SetComplexityN(table.GetRowCount() * table.GetColumnCount());
}
BENCHMARK(BM_Relayout)->Arg(4)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_TypeIntoCell(benchmark::State& state) {
    EnsureApplication();
    BenchDoc doc;
    CTableModel table(&doc, nullptr);
    Fill(table, static_cast<int>(state.range(0)));
    const CCellPos middle(table.GetRowCount() / 2, table.GetColumnCount() / 2);
    CTableCell* cell = table.GetCell(middle);
    for (auto _ : state) {
        cell->InsertText(u"x", cell->GetCharFormat(), u"SimSun", u"Times New Roman");
        table.FitCellToTextAt(middle);
        cell->Backspace();
    }
}
BENCHMARK(BM_TypeIntoCell)->Arg(4)->Arg(40)->Unit(benchmark::kMicrosecond);

} // namespace
