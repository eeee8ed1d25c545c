#include "platform/GlyphCoverage.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Qt blends a solid colour (premultiplied) c at coverage a over a pixel d as
// s + ByteMul(d, 255 - alpha(s)) with s = ByteMul(c, a), where ByteMul multiplies each byte x of
// a pixel by a as (x * a + (x * a >> 8) + 0x80) >> 8.
#if defined(__SSE2__)
// ByteMul on 16-bit lanes that each hold one byte.
__m128i ByteMulLanes(__m128i x, __m128i a) {
    const __m128i t = _mm_mullo_epi16(x, a);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}

// The blend of two pixels widened to 16-bit lanes, with each pixel's coverage in its four lanes.
// The colour is opaque, so the alpha of its product with a coverage is the coverage itself.
__m128i BlendLanes(__m128i dst, __m128i color, __m128i a) {
    return _mm_add_epi16(ByteMulLanes(color, a),
                         ByteMulLanes(dst, _mm_sub_epi16(_mm_set1_epi16(255), a)));
}

// The blend of four pixels with the coverages of four (the first in the lowest byte); inlined in
// the loop over a row, whose every step calls it.
[[gnu::always_inline]] inline __m128i BlendFour(__m128i dst, quint32 four, __m128i color) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
    const __m128i pairs = _mm_unpacklo_epi16(a, a);
    const __m128i low =
        BlendLanes(_mm_unpacklo_epi8(dst, zero), color, _mm_unpacklo_epi32(pairs, pairs));
    const __m128i high =
        BlendLanes(_mm_unpackhi_epi8(dst, zero), color, _mm_unpackhi_epi32(pairs, pairs));
    return _mm_packus_epi16(low, high);
}

// Blends n pixels of dst with the coverages of one row, in an opaque colour.
void BlendRow(quint32* dst, const uchar* coverage, int n, __m128i color) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        quint32 four = 0;
        std::memcpy(&four, coverage + i, 4);
        if (four == 0)
            continue;
        auto* at = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(at, BlendFour(_mm_loadu_si128(at), four, color));
    }
    // The last one to three pixels through a copy of their own (written out: a loop would
    // become a call to copy them).
    const int rest = n - i;
    if (rest == 0)
        return;
    quint32 four = coverage[i];
    alignas(16) quint32 pixels[4] = {dst[i], 0, 0, 0};
    if (rest > 1) {
        four |= static_cast<quint32>(coverage[i + 1]) << 8;
        pixels[1] = dst[i + 1];
    }
    if (rest > 2) {
        four |= static_cast<quint32>(coverage[i + 2]) << 16;
        pixels[2] = dst[i + 2];
    }
    if (four == 0)
        return;
    auto* at = reinterpret_cast<__m128i*>(pixels);
    _mm_store_si128(at, BlendFour(_mm_load_si128(at), four, color));
    dst[i] = pixels[0];
    if (rest > 1)
        dst[i + 1] = pixels[1];
    if (rest > 2)
        dst[i + 2] = pixels[2];
}

using ColorLanes = __m128i;

ColorLanes MakeColorLanes(quint32 color) {
    return _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), _mm_setzero_si128());
}
#else
// Qt's product of the four bytes of x with a (0-255), each rounded as Qt rounds it.
quint32 ByteMul(quint32 x, quint32 a) {
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// Qt's blend of a solid colour (premultiplied) at coverage a over dst.
quint32 BlendPixel(quint32 dst, quint32 color, quint32 a) {
    const quint32 s = ByteMul(color, a);
    return s + ByteMul(dst, qAlpha(~s));
}

void BlendRow(quint32* dst, const uchar* coverage, int n, quint32 color) {
    for (int i = 0; i < n; ++i)
        if (coverage[i])
            dst[i] = BlendPixel(dst[i], color, coverage[i]);
}

using ColorLanes = quint32;

ColorLanes MakeColorLanes(quint32 color) {
    return color;
}
#endif

} // namespace

std::optional<CGlyphCoverage> CGlyphCoverage::Capture(const QRawFont& font, quint32 index) {
    // Qt keeps pictures only of glyphs up to this size and draws larger ones from their
    // outlines; their coverages are not kept either, so that large text at a large zoom does
    // not fill the font faces with pictures of a quarter megabyte and more.
    if (font.pixelSize() > kLargestKept)
        return std::nullopt;
    // Room around the glyph's outline for antialiasing and hinting; a glyph that still reaches
    // the room's edge is left to Qt.
    const int margin = static_cast<int>(font.pixelSize() / 2) + 4;
    const QRect room =
        font.boundingRect(index).toAlignedRect().adjusted(-margin, -margin, margin, margin);
    if (room.width() > 4096 || room.height() > 4096)
        return std::nullopt;
    // Black over white leaves 255 less the coverage in every channel.
    QImage scratch(room.size(), QImage::Format_RGB32);
    scratch.fill(0xFFFFFFFFu);
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QColor(Qt::black));
        const QPointF origin(-room.left(), -room.top());
        QGlyphRun run;
        run.setRawFont(font);
        run.setRawData(&index, &origin, 1);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    int left = room.width();
    int right = -1;
    int top = room.height();
    int bottom = -1;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            const QRgb p = line[x];
            if (qRed(p) != qBlue(p) || qGreen(p) != qBlue(p))
                return std::nullopt;
            if (qBlue(p) == 255)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    CGlyphCoverage glyph;
    if (right < 0)
        return glyph;
    if (left == 0 || top == 0 || right == room.width() - 1 || bottom == room.height() - 1)
        return std::nullopt;
    glyph.m_bounds = QRect(QPoint(left, top), QPoint(right, bottom)).translated(room.topLeft());
    glyph.m_coverage.reserve(static_cast<size_t>(glyph.m_bounds.width()) *
                             static_cast<size_t>(glyph.m_bounds.height()));
    for (int y = top; y <= bottom; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = left; x <= right; ++x)
            glyph.m_coverage.push_back(static_cast<uchar>(255 - qBlue(line[x])));
    }
    return glyph;
}

bool CGlyphCoverage::Blends(const QImage& surface, QRgb color) {
    const QImage::Format format = surface.format();
    return qAlpha(color) == 255 &&
           (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied);
}

void CGlyphCoverage::Blend(QImage* surface, int x, int y, QRgb color, const QRect& clip) const {
    const int left = std::max({x + m_bounds.left(), clip.left(), 0});
    const int top = std::max({y + m_bounds.top(), clip.top(), 0});
    const int right = std::min({x + m_bounds.right(), clip.right(), surface->width() - 1});
    const int bottom = std::min({y + m_bounds.bottom(), clip.bottom(), surface->height() - 1});
    if (left > right || top > bottom)
        return;
    uchar* bits = surface->bits();
    const qsizetype stride = surface->bytesPerLine();
    const size_t width = static_cast<size_t>(m_bounds.width());
    const ColorLanes lanes = MakeColorLanes(color);
    const uchar* coverage = m_coverage.data() +
                            static_cast<size_t>(top - y - m_bounds.top()) * width +
                            static_cast<size_t>(left - x - m_bounds.left());
    for (int row = top; row <= bottom; ++row, coverage += width)
        BlendRow(reinterpret_cast<quint32*>(bits + row * stride) + left, coverage, right - left + 1,
                 lanes);
}
