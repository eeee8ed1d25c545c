// Draws the toolbar art into the file the program reads (resources/ToolbarArt.raw, laid out as
// resources/ToolbarImages.h says):
//   vornazx_make_toolbar_art OUTPUT_FILE
// Run through the build's target toolbar_art after a change to the drawing code or to the list
// of ids with art of their own. It draws on Qt's offscreen platform, as the tests do, so that
// no display's font settings reach the art.
#include "resources/ToolbarImages.h"
#include "resources/art/ToolbarArt.h"

#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    // The letters are DejaVu Serif; drawn in a stand-in font they would not be the art.
    const QString family = QFontInfo(QFont(QStringLiteral("DejaVu Serif"))).family();
    if (family != QStringLiteral("DejaVu Serif")) {
        std::fprintf(stderr, "DejaVu Serif is not installed (it would be drawn as %s)\n",
                     qPrintable(family));
        return 1;
    }
    QByteArray art;
    for (const bool hot : {false, true}) {
        for (int slot = 0; slot < kToolbarArtSlots; ++slot) {
            const QImage image = DrawToolbarArt(slot == 0 ? 0 : kToolbarArtIds[slot - 1], hot);
            art.append(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        }
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(art) != art.size() || !file.flush()) {
        std::fprintf(stderr, "%s cannot be written: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
