// A page heavily inked with 5,000 three-pixel pen strokes of 20 points each: the full repaint
// beside QPainter drawing the same polylines, the repaint of a 100 x 100 box of it, and an
// eraser event on that page beside one on a page of 50 strokes.
#include "BenchRatio.h"

#include "objects/gdi/Units.h"
#include "objects/ink/InkStrokeList.h"
#include "platform/DC.h"

#include <benchmark/benchmark.h>

#include <QPainter>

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
    if (list.EraseAt(x, y, size, size)) {
        state.SkipWithError("the eraser touches a stroke");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(list.EraseAt(x, y, size, size));
}
BENCHMARK(EraserEvent)->Name("InkEraser")->Arg(50)->Arg(5000);
VZX_RATIO("eraser event: 5,000 strokes / 50 strokes", "InkEraser/5000", "InkEraser/50", 1.5);

} // namespace
