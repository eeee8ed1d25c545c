/*
 * Blends a range of glyphs straight onto the surface from their coverages, when the clip, color
 * and glyph positions allow it.
 */
#include "platform/TextBatch.h"

#include "platform/FontFace.h"

#include <cmath>

CTextBatch::CTextBatch() = default;

CTextBatch::~CTextBatch() = default;

bool CTextBatch::BlendGlyphs(qsizetype from, qsizetype to) const {
    if (m_clip.rectCount() != 1 || !CGlyphCoverage::Blends(*m_surface, m_color))
        return false;
    // The glyphs' coverages are known only at whole pixels, within the range of int.
    constexpr double kFarthest = 1 << 30;
    QVarLengthArray<const CGlyphCoverage*, kRoom> coverages;
    for (qsizetype i = from; i < to; ++i) {
        const QPointF at = m_glyphs[i].at;
        // NaN fails the floor comparison and infinity the range check, so the casts to int below
        // stay in range.
        if (at.x() != std::floor(at.x()) || at.y() != std::floor(at.y()) ||
            std::abs(at.x()) > kFarthest || std::abs(at.y()) > kFarthest)
            return false;
        const CGlyphCoverage* coverage = m_face->GetCoverage(m_glyphs[i].font, m_glyphs[i].index);
        if (!coverage)
            return false;
        coverages.append(coverage);
    }
    const QRect clip = m_clip.boundingRect();
    // Blending starts only once every coverage is found, so a false result means that nothing of
    // the range was drawn.
    for (qsizetype i = from; i < to; ++i) {
        const QPointF at = m_glyphs[i].at;
        coverages[i - from]->Blend(m_surface, static_cast<int>(at.x()), static_cast<int>(at.y()),
                                   m_color, clip);
    }
    return true;
}
