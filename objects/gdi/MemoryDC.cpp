/*
 * Builds off-screen surfaces through one shared routine, and measures what has been painted on a
 * surface. The measuring walks the rows from top to bottom, rejects blank ones by ANDing their
 * pixels in blocks of eight, and looks for the outer painted pixels only in the rows that remain.
 * That order matters, since the searches within a row have no end check of their own.
 */
#include "objects/gdi/MemoryDC.h"

#include <QImage>

#include <algorithm>
#include <cstring>

CMemoryDC::CMemoryDC(int cx, int cy, COLORREF fill) {
    Build(nullptr, cx, cy, fill);
}

CMemoryDC::CMemoryDC(CWnd* window, int cx, int cy, COLORREF fill) : m_window(window) {
    Build(nullptr, cx, cy, fill);
}

CMemoryDC::CMemoryDC(CDC* dc, int cx, int cy, COLORREF fill) {
    Build(dc, cx, cy, fill);
}

CMemoryDC::~CMemoryDC() {
    Release();
}

void CMemoryDC::Build(CDC* reference, int cx, int cy, COLORREF fill) {
    m_cx = cx;
    m_cy = cy;
    CreateCompatibleDC(reference);
    m_bitmap = std::make_unique<CBitmap>();
    // Compatible with the reference, not with this memory context, so it has the screen's
    // colour format.
    m_bitmap->CreateCompatibleBitmap(reference, cx, cy);
    m_previous = SelectObject(m_bitmap.get());
    SetBkColor(fill);
    const CRect all(0, 0, cx, cy);
    // With a count of 0 no text is drawn, and ETO_OPAQUE fills the whole rectangle with the
    // background colour set above.
    ExtTextOut(0, 0, ETO_OPAQUE, &all, u"", 0, nullptr);
}

void CMemoryDC::DeselectBitmap() {
    if (m_previous)
        SelectObject(m_previous);
    m_previous = nullptr;
}

void CMemoryDC::Release() {
    // The bitmap must leave the context before it is deleted. After DetachBitmap the reset finds
    // nothing to delete, and the caller's bitmap survives.
    DeselectBitmap();
    m_bitmap.reset();
    DeleteDC();
    m_window = nullptr;
}

namespace {

constexpr QRgb kBlank = 0xFFFFFF;
// Eight pixels are tested together, as two vectors of four.
using FourPixels = QRgb __attribute__((vector_size(16)));
constexpr int kPixelBlock = 8;

bool IsWhite(QRgb pixel) {
    // The mask drops the alpha byte, so white counts as white whatever its alpha.
    return (pixel & kBlank) == kBlank;
}

FourPixels LoadFour(const QRgb* pixels) {
    FourPixels four;
    // Copying lets a block start at any pixel, with no need for 16-byte alignment.
    std::memcpy(&four, pixels, sizeof four);
    return four;
}

QRgb AndOf(FourPixels four) {
    // A colour bit survives only if all four pixels have it, so a single 0xFFFFFE among white
    // pixels makes the result differ from white.
    return four[0] & four[1] & four[2] & four[3];
}

bool IsWhiteBlock(const QRgb* pixels) {
    return IsWhite(AndOf(LoadFour(pixels) & LoadFour(pixels + 4)));
}

// Whether every pixel of the row is white, for the blank rows that make most of a measuring
// surface.
bool IsWhiteRow(const QRgb* row, int width) {
    FourPixels left = {kBlank, kBlank, kBlank, kBlank};
    FourPixels right = left;
    int x = 0;
    for (; x + kPixelBlock <= width; x += kPixelBlock) {
        left &= LoadFour(row + x);
        right &= LoadFour(row + x + 4);
    }
    QRgb all = AndOf(left & right);
    for (; x < width; ++x)
        all &= row[x];
    return IsWhite(all);
}

// The first and the last pixel of a row that holds one that is not white.
int FirstPainted(const QRgb* row, int width) {
    int x = 0;
    while (x + kPixelBlock <= width && IsWhiteBlock(row + x))
        x += kPixelBlock;
    // This loop stops only at a painted pixel, so the row must hold one. FindPaintedBox makes sure
    // of it with IsWhiteRow.
    while (IsWhite(row[x]))
        ++x;
    return x;
}

int LastPainted(const QRgb* row, int width) {
    int end = width;
    // Blocks are counted back from the right end: a width of 20 tests pixels 12..19, then 4..11,
    // and leaves the rest to the single steps.
    while (end >= kPixelBlock && IsWhiteBlock(row + end - kPixelBlock))
        end -= kPixelBlock;
    int x = end - 1;
    while (IsWhite(row[x]))
        --x;
    return x;
}

} // namespace

bool FindPaintedBox(const CDC& dc, CRect* box) {
    const QImage* image = dc.GetSurface();
    if (!image)
        return false;
    const int width = image->width();
    const int height = image->height();
    bool any = false;
    // Rows come in ascending order, so the first painted row fixes the top and each later one
    // simply becomes the bottom. If nothing is painted, box is left untouched.
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image->constScanLine(y));
        if (IsWhiteRow(row, width))
            continue;
        const int first = FirstPainted(row, width);
        const int last = LastPainted(row, width);
        *box = any ? CRect(std::min<int>(box->left, first), box->top,
                           std::max<int>(box->right, last), y)
                   : CRect(first, y, last, y);
        any = true;
    }
    return any;
}
