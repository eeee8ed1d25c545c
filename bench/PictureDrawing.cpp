// A picture with white areas drawn as a board page draws its pictures: stretched into its box on
// the page's surface with pure white left transparent, as picture elements and picture items
// that keep white transparent draw. The reference is the same picture drawn opaque into the same
// box, which renders it the same way and copies it whole.
#include "BenchRatio.h"

#include "objects/gdi/MemoryDC.h"
#include "objects/pictures/PictureObject.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 900;
// The box on the page: three quarters of the picture's size.
constexpr int kBoxWidth = kWidth * 3 / 4;
constexpr int kBoxHeight = kHeight * 3 / 4;

// A diagram: coloured boxes and lines on white, about half of it white.
QImage DiagramImage() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int i = 0; i < 24; ++i) {
        const int x = (i % 6) * kWidth / 6 + 20;
        const int y = (i / 6) * kHeight / 4 + 20;
        painter.fillRect(x, y, kWidth / 6 - 60, kHeight / 4 - 80, QColor::fromHsv(i * 15, 160, 220));
        painter.setPen(QPen(Qt::darkBlue, 3));
        painter.drawLine(x, y + kHeight / 4 - 50, x + kWidth / 6, y + kHeight / 4 - 50);
    }
    painter.end();
    return image;
}

// The picture, loaded once for the whole program.
const CPictureObject& Picture() {
    static QTemporaryDir dir;
    static CPictureObject picture;
    if (!picture.IsLoaded()) {
        const QString path = dir.filePath(QStringLiteral("diagram.bmp"));
        DiagramImage().save(path, "BMP");
        picture.Load(CString::FromQString(path));
    }
    return picture;
}

void DrawPicture(benchmark::State& state, BOOL transparent) {
    const CPictureObject& picture = Picture();
    if (!picture.IsLoaded())
        state.SkipWithError("the picture was not loaded");
    CMemoryDC page(kWidth, kHeight, 0xF0F0F0);
    vzxbench::CountInstructions count(state);
    for (auto _ : state)
        picture.Draw(&page, 40, 30, kBoxWidth, kBoxHeight, transparent);
}

void BM_DrawPictureTransparentWhite(benchmark::State& state) {
    DrawPicture(state, TRUE);
}
BENCHMARK(BM_DrawPictureTransparentWhite)
    ->Iterations(vzxbench::Iterations(20))
    ->Unit(benchmark::kMillisecond);

void BM_DrawPictureOpaque(benchmark::State& state) {
    DrawPicture(state, FALSE);
}
BENCHMARK(BM_DrawPictureOpaque)->Iterations(vzxbench::Iterations(20))->Unit(benchmark::kMillisecond);

} // namespace

VZX_RATIO("drawing a picture with white transparent / drawing it opaque",
          "BM_DrawPictureTransparentWhite", "BM_DrawPictureOpaque", 4.0);
