// CInkLayer: a page window's ink kept as two pictures of the window's size, so that a repaint
// of part of the window (a typed character, a moved item) puts the ink back over what it drew
// without drawing the strokes that cross it again. The ink is opaque pen strokes, which
// replace the pixels under them, and highlighters, which AND their colour into them, all drawn
// without antialiasing; whatever the order, each pixel comes out as (under AND mask) OR colour,
// with the mask and the colour that the strokes drawn onto a white and a black picture leave
// (a pen's mask black, its colour its own; a highlighter ANDs into both).
#pragma once

#include "objects/gdi/MemoryDC.h"

#include <QImage>

#include <memory>
#include <vector>

class CInkStrokeList;

class CInkLayer {
public:
    // Where the ink is drawn: the window's size, the zoom and the page origin in pixels.
    struct Placement {
        QSize size;
        double zoom = 0;
        int originX = 0;
        int originY = 0;
        bool operator==(const Placement&) const = default;
    };

    // Brings the layer up to the strokes at the placement: strokes added at the end since are
    // drawn onto it; after any other change, or at another placement, it is drawn again only
    // when the previous call saw the same ink at the same placement (so that a run of erasures,
    // undos or scrolls does not draw all strokes twice for each). TRUE when the layer now shows
    // the ink; otherwise the caller draws it. The pictures are of the window's 32-bit format.
    bool Update(const CInkStrokeList& ink, const Placement& placement);
    // Puts the ink over the picture's pixels within area (the picture is the window's, of the
    // layer's size and format, after an Update that gave TRUE).
    void Apply(QImage* picture, const QRect& area) const;
    // Forgets the layer: the next Update that finds the same ink as the one before draws it.
    void Clear();
    // Clear, and the pictures freed.
    void Release();

private:
    void Draw(const CInkStrokeList& ink, int first);
    // Whether composing row y can change a pixel: some of its mask keeps less than every bit,
    // or some of its colour adds a colour bit.
    bool RowHasInk(int y) const;

    std::unique_ptr<CMemoryDC> m_mask;
    std::unique_ptr<CMemoryDC> m_colour;
    Placement m_placement;
    const CInkStrokeList* m_ink = nullptr;
    bool m_valid = false;
    unsigned long long m_revision = 0;
    // The ink that the previous Update saw.
    const CInkStrokeList* m_seenInk = nullptr;
    unsigned long long m_seenRevision = 0;
    Placement m_seenPlacement;
    // Per row of the pictures, since they were last drawn on: -1 not looked at yet, 0 no ink
    // (composing it gives every window pixel back as it was), 1 ink.
    mutable std::vector<signed char> m_inkRows;
};
