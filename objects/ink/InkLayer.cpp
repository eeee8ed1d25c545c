#include "objects/ink/InkLayer.h"

#include "objects/ink/InkStrokeList.h"
#include "platform/Bitmap.h"

#include <cstdint>
#include <cstring>

namespace {

// Four pixels ANDed and ORed in one step.
constexpr int kPixelsAStep = 4;
using Pixels = std::uint32_t __attribute__((vector_size(kPixelsAStep * sizeof(std::uint32_t))));

} // namespace

bool CInkLayer::Update(const CInkStrokeList& ink, const Placement& placement) {
    const unsigned long long revision = ink.GetRevision();
    const bool sameAsBefore =
        m_seenInk == &ink && m_seenRevision == revision && m_seenPlacement == placement;
    m_seenInk = &ink;
    m_seenRevision = revision;
    m_seenPlacement = placement;
    if (m_valid && m_ink == &ink && m_placement == placement) {
        const int appended = ink.AppendedSince(m_revision);
        if (appended >= 0) {
            Draw(ink, ink.GetCount() - appended);
            m_revision = revision;
            return true;
        }
    }
    m_valid = false;
    if (!sameAsBefore || placement.size.isEmpty())
        return false;
    m_placement = placement;
    m_ink = &ink;
    m_revision = revision;
    const int w = placement.size.width();
    const int h = placement.size.height();
    if (!m_mask || m_mask->GetSize() != CSize(w, h)) {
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
    m_valid = true;
    return true;
}

void CInkLayer::Draw(const CInkStrokeList& ink, int first) {
    for (int i = first; i < ink.GetCount(); ++i) {
        CInkStroke* stroke = ink.GetAt(i);
        stroke->Draw(m_colour.get(), m_placement.zoom, m_placement.originX, m_placement.originY);
        stroke->DrawMask(m_mask.get(), m_placement.zoom, m_placement.originX, m_placement.originY);
    }
}

void CInkLayer::Apply(QImage* picture, const QRect& area) const {
    const QImage& mask = m_mask->GetBitmap()->Image();
    const QImage& colour = m_colour->GetBitmap()->Image();
    const QRect r = area & picture->rect() & mask.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(picture->scanLine(y)) + r.left();
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y)) + r.left();
        const auto* c = reinterpret_cast<const QRgb*>(colour.constScanLine(y)) + r.left();
        const int width = r.width();
        int x = 0;
        for (; x + kPixelsAStep <= width; x += kPixelsAStep) {
            Pixels o;
            Pixels keep;
            Pixels ink;
            std::memcpy(&o, out + x, sizeof o);
            std::memcpy(&keep, m + x, sizeof keep);
            std::memcpy(&ink, c + x, sizeof ink);
            o = (o & keep) | ink;
            std::memcpy(out + x, &o, sizeof o);
        }
        for (; x < width; ++x)
            out[x] = (out[x] & m[x]) | c[x];
    }
}

void CInkLayer::Clear() {
    m_valid = false;
    m_seenInk = nullptr;
}

void CInkLayer::Release() {
    Clear();
    m_mask.reset();
    m_colour.reset();
}
