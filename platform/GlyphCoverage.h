// CGlyphCoverage: the coverage that Qt's raster engine blends for one glyph of a font drawn at a
// whole pixel, read back from Qt's own drawing of the glyph, so that a context can blend the
// glyph over a 32-bit surface itself: the same coverage at the same pixels, through the same
// sums as Qt's blend of a solid colour, but without Qt's set-up for each glyph and its loop of
// one pixel at a time.
#pragma once

#include <QRect>
#include <QRgb>
#include <optional>
#include <vector>

class QImage;
class QRawFont;

class CGlyphCoverage {
public:
    // The largest pixel size whose glyphs' coverages are kept.
    static constexpr int kLargestKept = 64;

    // The coverage of glyph index of font, or nothing when Qt does not draw that glyph as a
    // coverage mask (a coloured glyph) or draws it beyond the room looked at.
    static std::optional<CGlyphCoverage> Capture(const QRawFont& font, quint32 index);

    // Whether Blend gives Qt's pixels on surface for glyphs drawn in color: a 32-bit surface and
    // an opaque colour.
    static bool Blends(const QImage& surface, QRgb color);

    // Blends the glyph with its origin at the device pixel (x, y) in color over surface, inside
    // clip (device).
    void Blend(QImage* surface, int x, int y, QRgb color, const QRect& clip) const;

private:
    // The pixels the glyph covers, relative to its origin.
    QRect m_bounds;
    // One byte a pixel of m_bounds, row by row.
    std::vector<uchar> m_coverage;
};
