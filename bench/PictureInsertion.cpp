// A 4 MiB PNG photo inserted into a board page as the insert-picture command inserts it: the
// page set's picture insertion on a control that holds the operating right (the size check,
// the shrinking to a JPEG, the new picture item, the command built and handed to the host as a
// package) and the window's repaint. The reference is what the insertion cannot do without:
// Qt decoding the PNG once and libjpeg-turbo encoding the decoded picture once. The same photo
// opened as a page of its own (the open command's picture document) is measured against the
// same reference.
#include "BenchRatio.h"

#include "BoardPageFill.h"
#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "objects/pictures/RasterImage.h"
#include "objects/pictures/codecs/JpegCodec.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

constexpr int kWidth = 2000;
constexpr int kHeight = 1500;

// A photo-like picture: smooth colour gradients with a soft pattern and grain, so that PNG
// cannot squeeze it much (about 4 MiB at this size).
QImage PhotoLikeImage() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = static_cast<int>(seed >> 27) - 16;
            const int wave = ((x / 7 + y / 5) % 32) - 16;
            const int r = 60 + x * 150 / kWidth + wave + grain;
            const int g = 90 + y * 120 / kHeight - wave / 2 + grain;
            const int b = 200 - (x + y) * 120 / (kWidth + kHeight) + grain;
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    return image;
}

// The picture file, written once for the whole program.
const QString& PicturePath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("photo.png"));
        PhotoLikeImage().save(file, "PNG");
        std::fprintf(stderr, "picture: %d x %d pixels, %lld bytes of PNG\n", kWidth, kHeight,
                     static_cast<long long>(QFileInfo(file).size()));
        return file;
    }();
    return path;
}

// Answers the width question with "insert it on this page" and takes each package as a host
// does, inside the sender's loop.
void ActAsUserAndHost(CVornaZxCtrl* ctrl) {
    ctrl->SetChoiceHandler([](const CString&) { return CVornaZxCtrl::Choice::no; });
    QObject::connect(ctrl, &CVornaZxCtrl::PackageEvent, ctrl, [ctrl] {
        QTimer::singleShot(0, ctrl, [ctrl] {
            ctrl->GetPackageLength();
            while (ctrl->GetNextPackage().GetLength() > 16) {
            }
            ctrl->PackageFinish();
        });
    });
}

// Runs step on a fresh control each iteration and lets the control handle what it posted; the
// control's making (with prepare) and its destruction are not measured.
template <typename Prepare, typename Step>
void OnFreshControl(benchmark::State& state, Prepare prepare, Step step, const char* failure) {
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        std::unique_ptr<CVornaZxCtrl> ctrl;
        {
            vzxbench::Paused paused(state, count);
            ctrl = MakeFilledControl(0, 0);
            prepare(ctrl.get());
        }
        if (!step(ctrl.get()))
            state.SkipWithError(failure);
        QCoreApplication::processEvents();
        DrainMessages(ctrl.get());
        vzxbench::Paused paused(state, count);
        ctrl.reset();
    }
}

void BM_InsertPicture(benchmark::State& state) {
    const CString path = CString::FromQString(PicturePath());
    OnFreshControl(
        state, ActAsUserAndHost,
        [&](CVornaZxCtrl* ctrl) {
            return ctrl->GetBoardPageSet()->InsertImageFile(path, u"photo.png");
        },
        "the picture was not inserted");
}
BENCHMARK(BM_InsertPicture)->Iterations(vzxbench::Iterations(10))->Unit(benchmark::kMillisecond);

void BM_OpenPictureAsPage(benchmark::State& state) {
    const CString path = CString::FromQString(PicturePath());
    OnFreshControl(
        state, [](CVornaZxCtrl*) {},
        [&](CVornaZxCtrl* ctrl) { return ctrl->OpenBoardFile(path, path); },
        "the picture was not opened");
}
BENCHMARK(BM_OpenPictureAsPage)
    ->Iterations(vzxbench::Iterations(10))
    ->Unit(benchmark::kMillisecond);

void BM_DecodePngEncodeJpeg(benchmark::State& state) {
    const QString& path = PicturePath();
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        QImageReader reader(path);
        const QImage image = reader.read();
        QByteArray jpeg;
        if (image.isNull() || !EncodeJpeg(image, CRasterImage::kJpegQuality, &jpeg))
            state.SkipWithError("the reference failed");
        benchmark::DoNotOptimize(jpeg.size());
    }
}
BENCHMARK(BM_DecodePngEncodeJpeg)
    ->Iterations(vzxbench::Iterations(10))
    ->Unit(benchmark::kMillisecond);

} // namespace

VZX_RATIO("inserting a 4 MiB PNG / decoding it once and encoding it as JPEG once",
          "BM_InsertPicture", "BM_DecodePngEncodeJpeg", 3.0);
VZX_RATIO("opening a 4 MiB PNG as a page / decoding it once and encoding it as JPEG once",
          "BM_OpenPictureAsPage", "BM_DecodePngEncodeJpeg", 3.0);
