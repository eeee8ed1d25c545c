// CTextBatch: text runs that wait to be drawn together. Runs of one font and one colour that a
// context draws one after another through the same clip, each its glyphs only, are drawn as one
// glyph run per font in turn, each glyph at the device position its own run gives it, in the
// order the runs were given: the pixels are those of the runs drawn one by one. Glyphs at whole
// pixels over a 32-bit surface in an opaque colour are blended from their coverages
// (CGlyphCoverage), the others by Qt.
#pragma once

#include <QPointF>
#include <QRegion>
#include <QRgb>
#include <QVarLengthArray>
#include <memory>

class CDC;
class CFontFace;
class QImage;

class CTextBatch {
public:
    CTextBatch();
    CTextBatch(const CTextBatch&) = delete;
    CTextBatch& operator=(const CTextBatch&) = delete;
    ~CTextBatch();

    bool IsEmpty() const { return m_glyphs.empty(); }

private:
    friend class CDC;

    struct Glyph {
        int font;
        quint32 index;
        QPointF at; // device
    };

    // Whether runs drawn with these join what waits.
    bool Holds(const QImage* surface, const CFontFace* face, QRgb color,
               const QRegion& clip) const {
        return m_surface == surface && m_face.get() == face && m_color == color && m_clip == clip;
    }
    // Blends the glyphs from to to (exclusive), all of one font, from their coverages; false,
    // with nothing drawn, when one of them is left to Qt.
    bool BlendGlyphs(qsizetype from, qsizetype to) const;

    QImage* m_surface = nullptr;
    std::shared_ptr<const CFontFace> m_face;
    QRgb m_color = 0;
    QRegion m_clip;
    // Most batches hold a line's glyphs or fewer before they are drawn: those wait in room of
    // the batch's own, with no allocation.
    static constexpr int kRoom = 64;
    QVarLengthArray<Glyph, kRoom> m_glyphs;
    // The glyph run being drawn.
    QVarLengthArray<quint32, kRoom> m_indexes;
    QVarLengthArray<QPointF, kRoom> m_positions;
};
