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

#if defined(__SSE2__)
// ByteMul on 16-bit lanes that each hold one byte.
__m128i ByteMulLanes(__m128i x, __m128i a) {
    const __m128i t = _mm_mullo_epi16(x, a);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}

// BlendPixel on two pixels widened to 16-bit lanes, with each pixel's coverage in its four lanes.
__m128i BlendLanes(__m128i dst, __m128i color, __m128i a) {
    const __m128i s = ByteMulLanes(color, a);
    // Each pixel's alpha in its four lanes.
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    return _mm_add_epi16(s, ByteMulLanes(dst, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
}
#endif

// Blends n pixels of dst with the coverages of one row.
void BlendRow(quint32* dst, const uchar* coverage, int n, quint32 color) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colorLanes = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
    for (; i + 4 <= n; i += 4) {
        quint32 four = 0;
        std::memcpy(&four, coverage + i, 4);
        if (four == 0)
            continue;
        const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
        const __m128i pairs = _mm_unpacklo_epi16(a, a);
        auto* at = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_loadu_si128(at);
        const __m128i low =
            BlendLanes(_mm_unpacklo_epi8(d, zero), colorLanes, _mm_unpacklo_epi32(pairs, pairs));
        const __m128i high =
            BlendLanes(_mm_unpackhi_epi8(d, zero), colorLanes, _mm_unpackhi_epi32(pairs, pairs));
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
#endif
    for (; i < n; ++i)
        if (coverage[i])
            dst[i] = BlendPixel(dst[i], color, coverage[i]);
}

} // namespace

std::optional<CGlyphCoverage> CGlyphCoverage::Capture(const QRawFont& font, quint32 index) {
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
    const QRect glyph = m_bounds.translated(x, y);
    const QRect area = glyph & clip & surface->rect();
    if (area.isEmpty())
        return;
    uchar* bits = surface->bits();
    const qsizetype stride = surface->bytesPerLine();
    const int width = m_bounds.width();
    for (int row = area.top(); row <= area.bottom(); ++row) {
        auto* dst = reinterpret_cast<quint32*>(bits + row * stride) + area.left();
        const uchar* coverage =
            m_coverage.data() +
            static_cast<size_t>(row - glyph.top()) * static_cast<size_t>(width) +
            static_cast<size_t>(area.left() - glyph.left());
        BlendRow(dst, coverage, area.width(), color);
    }
}
