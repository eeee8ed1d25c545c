// Recognition of one finished stroke, from a short circle to a very long scribble.
#include "objects/ink/ShapeRecognizer.h"
#include "objects/items/PointList.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A circle walked `turns` times with a slowly growing radius: every point has its own
// direction from the centre.
CPointList Spiral(int points, int turns) {
    CPointList stroke;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * 3.14159265 * turns * i / points;
        const double r = 100 + 50.0 * i / points;
        stroke.Add(400 + static_cast<int>(r * std::cos(a)),
                   300 + static_cast<int>(r * std::sin(a)));
    }
    return stroke;
}

void BM_Recognize(benchmark::State& state) {
    const CPointList stroke = Spiral(static_cast<int>(state.range(0)), 3);
    for (auto _ : state) {
        CPointList shape;
        benchmark::DoNotOptimize(CShapeRecognizer().Recognize(stroke, shape));
    }
}
BENCHMARK(BM_Recognize)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
