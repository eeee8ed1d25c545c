// Drawing speed of the device context: filled shapes, the highlighter's masked wide line,
// one-pixel rubber bands and blits, on a page-sized back buffer.
#include "platform/DC.h"

#include <benchmark/benchmark.h>

namespace {

struct Surface {
    Surface() {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(1200, 900, 1, 32, nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 1200, 900, RGB(255, 255, 255));
    }
    CDC dc;
    CBitmap bitmap;
};

void FilledEllipse(benchmark::State& state) {
    Surface s;
    CBrush brush(RGB(200, 30, 30));
    s.dc.SelectObject(&brush);
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state)
        s.dc.Ellipse(10, 10, 10 + size, 10 + size);
}
BENCHMARK(FilledEllipse)->Arg(20)->Arg(200)->Arg(800);

void HighlighterSegments(benchmark::State& state) {
    Surface s;
    CPen pen(PS_SOLID, 12, RGB(255, 255, 0));
    s.dc.SelectObject(&pen);
    s.dc.SetROP2(R2_MASKPEN);
    int i = 0;
    for (auto _ : state) {
        s.dc.MoveTo(100 + i % 700, 200);
        s.dc.LineTo(104 + i % 700, 203);
        ++i;
    }
}
BENCHMARK(HighlighterSegments);

void RubberBand(benchmark::State& state) {
    Surface s;
    s.dc.SetROP2(R2_NOTXORPEN);
    s.dc.SelectStockObject(NULL_BRUSH);
    CPen dotted(PS_DOT, 1, 0);
    s.dc.SelectObject(&dotted);
    for (auto _ : state)
        s.dc.Rectangle(50, 50, 1100, 850);
}
BENCHMARK(RubberBand);

void BackBufferBlit(benchmark::State& state) {
    Surface from, to;
    for (auto _ : state)
        to.dc.BitBlt(0, 0, 1200, 900, &from.dc, 0, 0, SRCCOPY);
}
BENCHMARK(BackBufferBlit);

} // namespace
