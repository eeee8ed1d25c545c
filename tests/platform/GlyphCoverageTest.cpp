// Glyph coverages: glyphs blended from their captured coverages show exactly what Qt's own drawing
// of them shows, over every kind of pixel, in any colour, through clips and at the surface's
// edges.
#include "platform/GlyphCoverage.h"
#include "platform/FontFace.h"

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <string_view>
#include <vector>

namespace {

LOGFONT MakeCoverageFont(const char16_t* face, LONG height, LONG weight, BYTE italic) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = face[i];
    return lf;
}

// Opaque pixels of every value, or premultiplied ones of every alpha (transparent ones too).
QImage NoiseImage(QImage::Format format, quint32 seed) {
    QImage image(61, 47, format);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = random.generate();
            line[x] = format == QImage::Format_RGB32 ? (p | 0xFF000000u) : qPremultiply(p);
        }
    }
    return image;
}

struct Glyph {
    int font;
    quint32 index;
    QPointF at;
};

} // namespace

TEST(CGlyphCoverage, BlendedGlyphsShowWhatQtDrawsOfThem) {
    struct Font {
        const char16_t* face;
        LONG height;
        LONG weight;
        BYTE italic;
    };
    const Font fonts[] = {
        {u"Times New Roman", -16, FW_NORMAL, 0},
        {u"SimSun", -14, FW_NORMAL, 0},
        {u"SimSun", -24, FW_BOLD, 0},
        {u"Arial", -11, FW_NORMAL, 1},
        {u"Arial", -40, FW_BOLD, 1},
        {u"Lucida Sans Unicode", -13, FW_NORMAL, 0},
    };
    const QRgb colors[] = {0xFF000000u, 0xFFFFFFFFu, 0xFFC81E3Cu, 0xFF01FE80u};
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied};
    // Wider than the surface; the surface; a clip through the glyphs at odd columns and rows;
    // one outside them.
    const QRect clips[] = {QRect(-9, -7, 90, 80), QRect(0, 0, 61, 47), QRect(5, 9, 23, 17),
                           QRect(40, 0, 3, 47)};
    // Glyphs inside the surface, and reaching out over each of its edges.
    const QPointF starts[] = {QPointF(3, 30), QPointF(-6, 12), QPointF(40, 50)};
    const std::u16string_view text = u"Ag\x5B57W,|\x3002j";
    for (const Font& f : fonts) {
        const CFontFace face(MakeCoverageFont(f.face, f.height, f.weight, f.italic));
        for (const QPointF& start : starts) {
            std::vector<Glyph> glyphs;
            int x = 0;
            for (const char16_t ch : text) {
                const CFontFace::Glyph g = face.GetGlyph(ch);
                glyphs.push_back({g.font, g.index, start + QPointF(x, 0)});
                x += g.advance;
            }
            for (const QImage::Format format : formats)
                for (const QRgb color : colors)
                    for (const QRect& clip : clips) {
                        const QImage background = NoiseImage(format, color ^ start.toPoint().x());
                        QImage byQt = background;
                        {
                            QPainter painter(&byQt);
                            painter.setRenderHint(QPainter::Antialiasing, false);
                            painter.setClipRect(clip);
                            painter.setPen(QColor::fromRgb(color));
                            for (const Glyph& g : glyphs) {
                                QGlyphRun run;
                                run.setRawFont(face.GetRawFont(g.font));
                                run.setRawData(&g.index, &g.at, 1);
                                painter.drawGlyphRun(QPointF(0, 0), run);
                            }
                        }
                        ASSERT_TRUE(CGlyphCoverage::Blends(background, color));
                        QImage blended = background;
                        for (const Glyph& g : glyphs) {
                            const CGlyphCoverage* coverage = face.GetCoverage(g.font, g.index);
                            ASSERT_NE(coverage, nullptr);
                            coverage->Blend(&blended, static_cast<int>(g.at.x()),
                                            static_cast<int>(g.at.y()), color, clip);
                        }
                        ASSERT_TRUE(blended == byQt)
                            << QString::fromUtf16(f.face).toStdString() << " " << f.height
                            << " format " << format << " colour " << std::hex << color << std::dec
                            << " clip " << clip.x() << "," << clip.y() << " start " << start.x()
                            << "," << start.y();
                    }
        }
    }
}

TEST(CGlyphCoverage, OnlyOpaqueColoursOnThirtyTwoBitSurfacesAreBlended) {
    const QImage rgb(4, 4, QImage::Format_RGB32);
    const QImage premultiplied(4, 4, QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(CGlyphCoverage::Blends(rgb, 0xFF123456u));
    EXPECT_TRUE(CGlyphCoverage::Blends(premultiplied, 0xFF123456u));
    EXPECT_FALSE(CGlyphCoverage::Blends(rgb, 0x80123456u));
    EXPECT_FALSE(CGlyphCoverage::Blends(QImage(4, 4, QImage::Format_ARGB32), 0xFF123456u));
    EXPECT_FALSE(CGlyphCoverage::Blends(QImage(4, 4, QImage::Format_RGB16), 0xFF123456u));
}

TEST(CGlyphCoverage, LargeGlyphsAreLeftToQt) {
    const CFontFace kept(MakeCoverageFont(u"SimSun", -CGlyphCoverage::kLargestKept, FW_NORMAL, 0));
    const CFontFace large(
        MakeCoverageFont(u"SimSun", -(CGlyphCoverage::kLargestKept + 1), FW_NORMAL, 0));
    const CFontFace::Glyph keptGlyph = kept.GetGlyph(u'\x5B57');
    const CFontFace::Glyph largeGlyph = large.GetGlyph(u'\x5B57');
    EXPECT_NE(kept.GetCoverage(keptGlyph.font, keptGlyph.index), nullptr);
    EXPECT_EQ(large.GetCoverage(largeGlyph.font, largeGlyph.index), nullptr);
}
