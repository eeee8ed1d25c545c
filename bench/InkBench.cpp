// A page heavily inked with 5,000 three-pixel pen strokes of 20 points each: the full repaint
// beside QPainter drawing the same polylines, the repaint of a 100 x 100 box of it, and an
// eraser event on that page beside one on a page of 50 strokes. And the peer's eraser command
// across a zig-zag stroke of 2,000 and of 20,000 segments, each of which it cuts, with the
// receiver's repaint: the work should grow about as the segments do, and 20,000 take well under
// a second.
#include "BenchRatio.h"

#include "BoardPageFill.h"
#include "control/VornaZxCtrl.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "objects/gdi/Units.h"
#include "objects/ink/InkStrokeList.h"
#include "platform/DC.h"
#include "protocol/CmdInk.h"
#include "protocol/MessageFrame.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPainter>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 900;
constexpr int kPerRow = 50;
constexpr int kTwipsPerPixel = 15; // at 96 dpi and 100 %

// Stroke i: an open "C" 30 pixels wide and 7 high, in rows of 50 strokes 24 pixels apart;
// the rows are 9 pixels apart, so the first 50 strokes are the whole first row.
std::unique_ptr<CInkStroke> MakeStroke(int i) {
    static const int shape[20][2] = {{30, 0}, {26, 0}, {22, 0}, {18, 0}, {14, 0}, {10, 0}, {6, 0},
                                     {2, 0},  {0, 1},  {0, 3},  {0, 5},  {0, 6},  {2, 7},  {6, 7},
                                     {10, 7}, {14, 7}, {18, 7}, {22, 7}, {26, 7}, {30, 7}};
    auto stroke = CreateInkStroke(INK_STROKE_PEN, 3, RGB(i % 200, 40, 120));
    const int x0 = (i % kPerRow) * 24;
    const int y0 = (i / kPerRow) * 9;
    for (const auto& p : shape)
        stroke->AddPoint(CPointEntry((x0 + p[0]) * kTwipsPerPixel, (y0 + p[1]) * kTwipsPerPixel));
    return stroke;
}

void Fill(CInkStrokeList& list, int count) {
    for (int i = 0; i < count; ++i)
        list.Add(MakeStroke(i));
}

struct Page {
    Page() : image(kWidth, kHeight, QImage::Format_RGB32) {
        image.fill(Qt::white);
        dc.AttachImage(&image);
    }
    ~Page() { dc.DetachImage(); }
    QImage image;
    CDC dc;
};

void FullRepaint(benchmark::State& state) {
    Page page;
    CInkStrokeList list;
    Fill(list, 5000);
    for (auto _ : state)
        list.DrawAll(&page.dc, 1.0, 0, 0);
}
BENCHMARK(FullRepaint)->Name("InkPage5000/DrawAll")->Unit(benchmark::kMillisecond);

// The same polylines in device pixels, drawn by one aliased painter.
void FullRepaintQPainter(benchmark::State& state) {
    Page page;
    CInkStrokeList list;
    Fill(list, 5000);
    std::vector<std::vector<QPoint>> lines;
    std::vector<QColor> colors;
    for (int i = 0; i < list.GetCount(); ++i) {
        const CInkStroke* stroke = list.GetAt(i);
        std::vector<QPoint> line;
        for (int k = 0; k < stroke->GetPoints().GetCount(); ++k) {
            const CPointEntry e = stroke->GetPoints().GetEntry(k);
            const CPoint d = TwipsToPixelsPt(&page.dc, 1.0, e.x, e.y);
            line.emplace_back(d.x, d.y);
        }
        lines.push_back(std::move(line));
        const COLORREF c = stroke->GetColor();
        colors.emplace_back(GetRValue(c), GetGValue(c), GetBValue(c));
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (auto _ : state) {
        for (size_t i = 0; i < lines.size(); ++i) {
            painter.setPen(QPen(colors[i], 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(lines[i].data(), static_cast<int>(lines[i].size()));
        }
    }
}
BENCHMARK(FullRepaintQPainter)->Name("InkPage5000/QPainter")->Unit(benchmark::kMillisecond);
VZX_RATIO("full repaint of 5,000 strokes: DrawAll / QPainter", "InkPage5000/DrawAll",
          "InkPage5000/QPainter", 2.0);

void BoxRepaint(benchmark::State& state) {
    Page page;
    CInkStrokeList list;
    Fill(list, 5000);
    for (auto _ : state) {
        page.dc.SaveDC();
        page.dc.IntersectClipRect(550, 400, 650, 500);
        list.DrawAll(&page.dc, 1.0, 0, 0);
        page.dc.RestoreDC(-1);
    }
}
BENCHMARK(BoxRepaint)->Name("InkPage5000/DrawAll100x100")->Unit(benchmark::kMillisecond);
VZX_RATIO("repaint of a 100 x 100 box / full repaint", "InkPage5000/DrawAll100x100",
          "InkPage5000/DrawAll", 0.1);

// An eraser of 4 by 4 pixels inside the "C" of the second stroke of the first row: that
// stroke is examined segment by segment and not cut, so each call does the same work, and
// the strokes near the eraser are the same on both pages.
void EraserEvent(benchmark::State& state) {
    CInkStrokeList list;
    Fill(list, static_cast<int>(state.range(0)));
    const int x = (24 + 16) * kTwipsPerPixel;
    const int y = 52;
    const int size = 4 * kTwipsPerPixel;
    if (list.EraseAll(x, y, size, size)) {
        state.SkipWithError("the eraser touches a stroke");
        return;
    }
    vzxbench::CountInstructions count(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.EraseAll(x, y, size, size));
}
BENCHMARK(EraserEvent)->Name("InkEraser")->Arg(50)->Arg(5000);
VZX_RATIO("eraser event: 5,000 strokes / 50 strokes", "InkEraser/5000", "InkEraser/50", 1.5);

// A pen stroke going right and left across a band of the page, one twip lower at each turn:
// each of its segments crosses the band's middle.
std::unique_ptr<CInkStroke> ZigZag(int segments) {
    auto stroke = CreateInkStroke(INK_STROKE_PEN, 2, RGB(0, 0, 200));
    for (int i = 0; i <= segments; ++i)
        stroke->AddPoint(CPointEntry(i % 2 ? 6000 : 1000, 2000 + i));
    return stroke;
}

// Each iteration puts the peer's eraser command, over the middle of the zig-zag from its top to
// its bottom, into a follower and lets it run and repaint. The zig-zag is put back before the
// next (not measured).
void EraserAcrossSegments(benchmark::State& state) {
    const int segments = static_cast<int>(state.range(0));
    auto ctrl = MakeFilledControl(0, 0);
    ctrl->SetEnable(0);
    auto* page = static_cast<CWordPageSet*>(ctrl->GetBoardPageSet());
    CCmdInkErase command(CRect(3400, 1990, 3600, 2010 + segments));
    const CString message = EncodeCommandText(command, 1);
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    bool cut = true;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        {
            vzxbench::Paused paused(state, count);
            CInkStrokeList zigzag;
            zigzag.Add(ZigZag(segments));
            page->GetInkStrokes()->Swap(zigzag);
            page->UpdatePageCount();
            ctrl->GetActivePageWnd()->Refresh();
            settle();
        }
        ctrl->PutMessage(message);
        settle();
        cut = cut && page->GetInkStrokes()->GetCount() >= segments;
    }
    if (!cut)
        state.SkipWithError("the eraser did not cut every segment");
    state.counters["seconds"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EraserAcrossSegments)
    ->Name("EraserAcross")
    ->Arg(2000)
    ->Arg(20000)
    ->Iterations(vzxbench::Iterations(20))
    ->Unit(benchmark::kMillisecond);
VZX_RATIO("eraser across a zig-zag, with the repaint: 20,000 segments / 2,000",
          "EraserAcross/20000", "EraserAcross/2000", 15);
VZX_COUNTER_RATIO("eraser across a zig-zag of 20,000 segments, seconds", "EraserAcross/20000",
                  "seconds", 0.25);

} // namespace
