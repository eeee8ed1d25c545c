/*
 * Keeps a window's ink as a mask and a colour picture and lays it over repainted pixels. Update
 * must give true before Apply is called: it adds appended strokes, redraws everything, or declines
 * and leaves the drawing to the caller. Apply then combines the two pictures with the window's
 * rows, passing over rows that its per-row notes mark as free of ink.
 */
#include "objects/ink/InkLayer.h"

#include "objects/ink/InkStrokeList.h"
#include "platform/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Four pixels ANDed and ORed in one step.
constexpr int kPixelsAStep = 4;
using Pixels = std::uint32_t __attribute__((vector_size(kPixelsAStep * sizeof(std::uint32_t))));

// Keeps of each pixel of out what keep keeps and adds ink: out = (out & keep) | ink.
void ComposeRowNarrow(QRgb* out, const QRgb* keep, const QRgb* ink, int width) {
    int x = 0;
    for (; x + kPixelsAStep <= width; x += kPixelsAStep) {
        Pixels o;
        Pixels k;
        Pixels i;
        // The copies let a step start at any pixel, as a clipped area does, without needing the
        // alignment of the vector type.
        std::memcpy(&o, out + x, sizeof o);
        std::memcpy(&k, keep + x, sizeof k);
        std::memcpy(&i, ink + x, sizeof i);
        o = (o & k) | i;
        std::memcpy(out + x, &o, sizeof o);
    }
    for (; x < width; ++x)
        out[x] = (out[x] & keep[x]) | ink[x];
}

#if defined(__x86_64__)
// May run only on a processor with AVX2; ComposeRow checks that before taking the wide path.
__attribute__((target("avx2"))) void ComposeEight(QRgb* out, const QRgb* keep, const QRgb* ink) {
    const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
    const __m256i k = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(keep));
    const __m256i i = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ink));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_or_si256(_mm256_and_si256(o, k), i));
}

// As ComposeRowNarrow, eight pixels a step where the processor has AVX2. Composing a pixel
// twice gives what composing it once gives, so a row's last eight pixels are composed as one
// step that may overlap the step before.
__attribute__((target("avx2"))) void ComposeRowWide(QRgb* out, const QRgb* keep, const QRgb* ink,
                                                    int width) {
    // The overlapping last step starts at width - 8, which would lie before the row here.
    if (width < 8) {
        ComposeRowNarrow(out, keep, ink, width);
        return;
    }
    int x = 0;
    for (; x + 8 <= width; x += 8)
        ComposeEight(out + x, keep + x, ink + x);
    // For a width of 13 the loop composes pixels 0 to 7 and this step 5 to 12; pixels 5 to 7 come
    // out the same the second time.
    if (x < width)
        ComposeEight(out + width - 8, keep + width - 8, ink + width - 8);
}
#endif

void ComposeRow(QRgb* out, const QRgb* keep, const QRgb* ink, int width) {
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) {
        ComposeRowWide(out, keep, ink, width);
        return;
    }
#endif
    ComposeRowNarrow(out, keep, ink, width);
}

} // namespace

bool CInkLayer::Update(const CInkStrokeList& ink, const Placement& placement) {
    const unsigned long long revision = ink.GetRevision();
    // Compared before the seen values are overwritten, and those are stored on every call, also on
    // one that declines.
    const bool sameAsBefore =
        m_seenInk == &ink && m_seenRevision == revision && m_seenPlacement == placement;
    m_seenInk = &ink;
    m_seenRevision = revision;
    m_seenPlacement = placement;
    if (m_valid && m_ink == &ink && m_placement == placement) {
        const int appended = ink.AppendedSince(m_revision);
        if (appended >= 0) {
            // Only the strokes at the end of the list are new: with 10 strokes and 2 appended,
            // drawing starts at index 8. A negative count means the change was not a mere
            // addition.
            Draw(ink, ink.GetCount() - appended);
            m_revision = revision;
            return true;
        }
    }
    // From here the pictures no longer match the ink, and every early return has to leave them
    // marked so. After an erasure the first Update declines; a second one with the same revision
    // and placement gets past the next check and redraws.
    m_valid = false;
    if (!sameAsBefore || placement.size.isEmpty())
        return false;
    m_placement = placement;
    m_ink = &ink;
    m_revision = revision;
    const int w = placement.size.width();
    const int h = placement.size.height();
    if (!m_mask || m_mask->GetSize() != CSize(w, h)) {
        // White keeps every bit under AND and black adds none under OR, so pixels without a stroke
        // leave the window as it is.
        m_mask = std::make_unique<CMemoryDC>(w, h, RGB(255, 255, 255));
        m_colour = std::make_unique<CMemoryDC>(w, h, RGB(0, 0, 0));
    } else {
        m_mask->FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
        m_colour->FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
    }
    // The ANDs and ORs below need the window's 32-bit pixels.
    if (m_mask->GetBitmap()->Image().depth() != 32)
        return false;
    ink.DrawAll(m_colour.get(), placement.zoom, placement.originX, placement.originY);
    ink.DrawAll(m_mask.get(), placement.zoom, placement.originX, placement.originY, true);
    m_inkRows.assign(static_cast<size_t>(h), -1);
    m_valid = true;
    return true;
}

// Each stroke goes into both pictures, in list order, since later strokes act on what earlier ones
// left. The row notes are reset only if something was drawn.
void CInkLayer::Draw(const CInkStrokeList& ink, int first) {
    for (int i = first; i < ink.GetCount(); ++i) {
        CInkStroke* stroke = ink.GetAt(i);
        stroke->Draw(m_colour.get(), m_placement.zoom, m_placement.originX, m_placement.originY);
        stroke->DrawMask(m_mask.get(), m_placement.zoom, m_placement.originX, m_placement.originY);
    }
    if (first < ink.GetCount())
        std::fill(m_inkRows.begin(), m_inkRows.end(), -1);
}

// Black pen ink adds no colour bit and is found through its mask alone, so both pictures have to
// be looked at.
bool CInkLayer::RowHasInk(int y) const {
    const QImage& mask = m_mask->GetBitmap()->Image();
    const auto* keep = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    const auto* ink =
        reinterpret_cast<const QRgb*>(m_colour->GetBitmap()->Image().constScanLine(y));
    // The window's pixels are 32-bit RGB (0xffRRGGBB): the alpha byte is set in all of them.
    constexpr QRgb kColourBits = 0x00FFFFFF;
    for (int x = 0; x < mask.width(); ++x) {
        if (keep[x] != 0xFFFFFFFF || (ink[x] & kColourBits) != 0)
            return true;
    }
    return false;
}

void CInkLayer::Apply(QImage* picture, const QRect& area) const {
    const QImage& mask = m_mask->GetBitmap()->Image();
    const QImage& colour = m_colour->GetBitmap()->Image();
    // Clipping to both pictures keeps the row pointers and the index into m_inkRows in range; an
    // empty area runs no rows.
    const QRect r = area & picture->rect() & mask.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        signed char& inked = m_inkRows[static_cast<size_t>(y)];
        // The whole row is examined, not just the clipped part, because the note also serves later
        // calls with other areas.
        if (inked < 0)
            inked = RowHasInk(y) ? 1 : 0;
        if (inked == 0)
            continue;
        ComposeRow(reinterpret_cast<QRgb*>(picture->scanLine(y)) + r.left(),
                   reinterpret_cast<const QRgb*>(mask.constScanLine(y)) + r.left(),
                   reinterpret_cast<const QRgb*>(colour.constScanLine(y)) + r.left(), r.width());
    }
}

void CInkLayer::Clear() {
    m_valid = false;
    // No ink has a null address, so the next Update cannot count as a repeat and declines; the one
    // after it may redraw. The pictures stay allocated for reuse at the same size.
    m_seenInk = nullptr;
}

void CInkLayer::Release() {
    Clear();
    m_mask.reset();
    m_colour.reset();
}
