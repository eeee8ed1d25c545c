#include "objects/gdi/RasterOps.h"

#include "platform/DC.h"

namespace {

// Destination AND NOT source: clears the destination where the source is white.
constexpr DWORD kDestAndNotSource = 0x00220326;

// A memory context holding a bitmap of dest's format, with dest's brush for pattern operations.
struct WorkSurface {
    WorkSurface(CDC* dest, int width, int height) {
        dc.CreateCompatibleDC(dest);
        bitmap.CreateCompatibleBitmap(dest, width, height);
        dc.SelectObject(&bitmap);
        dc.SelectObject(dest->GetCurrentBrush());
    }
    CBitmap bitmap;
    CDC dc;
};

} // namespace

DWORD GetRop3(BYTE index) {
    static constexpr DWORD kNamed[] = {
        SRCCOPY,     SRCPAINT,  SRCAND,     SRCINVERT,         SRCERASE,  NOTSRCCOPY,
        NOTSRCERASE, MERGECOPY, MERGEPAINT, PATCOPY,           PATPAINT,  PATINVERT,
        DSTINVERT,   BLACKNESS, WHITENESS,  kDestAndNotSource, 0x00AA0029};
    for (DWORD code : kNamed) {
        if (((code >> 16) & 0xFF) == index)
            return code;
    }
    return static_cast<DWORD>(index) << 16;
}

BYTE SwapRopSourceDest(BYTE index) {
    const unsigned keep = index & 0x99u;
    const unsigned b1 = (index >> 1) & 1u, b2 = (index >> 2) & 1u;
    const unsigned b5 = (index >> 5) & 1u, b6 = (index >> 6) & 1u;
    return static_cast<BYTE>(keep | (b1 << 2) | (b2 << 1) | (b5 << 6) | (b6 << 5));
}

BOOL EmulatedMaskBlt(CDC* dest, int x, int y, int width, int height, CDC* src, int xSrc, int ySrc,
                     CBitmap* mask, int xMask, int yMask, DWORD rop4) {
    if (!dest)
        return FALSE;
    const DWORD fore = rop4 & 0xFFFFFF;
    if (!mask)
        return dest->BitBlt(x, y, width, height, src, xSrc, ySrc, fore);
    // A mask still selected in its own context is read from there.
    CDC ownMaskDC;
    CDC* maskSource = mask->GetSelectedDC();
    CBitmap* previousMask = nullptr;
    if (!maskSource) {
        ownMaskDC.CreateCompatibleDC(dest);
        previousMask = ownMaskDC.SelectObject(mask);
        maskSource = &ownMaskDC;
    }

    // Background: the source, combined with the destination under the background operation
    // (source and destination exchange roles), cleared where the mask is 1.
    WorkSurface backSurface(dest, width, height);
    CDC& back = backSurface.dc;
    back.BitBlt(0, 0, width, height, src, xSrc, ySrc, SRCCOPY);
    back.BitBlt(0, 0, width, height, dest, x, y,
                GetRop3(SwapRopSourceDest(static_cast<BYTE>(rop4 >> 24))));
    back.BitBlt(0, 0, width, height, maskSource, xMask, yMask, kDestAndNotSource);

    // Foreground: the destination combined with the source, kept where the mask is 1.
    WorkSurface frontSurface(dest, width, height);
    CDC& front = frontSurface.dc;
    front.BitBlt(0, 0, width, height, dest, x, y, SRCCOPY);
    front.BitBlt(0, 0, width, height, src, xSrc, ySrc, fore);
    front.BitBlt(0, 0, width, height, maskSource, xMask, yMask, SRCAND);

    back.BitBlt(0, 0, width, height, &front, 0, 0, SRCPAINT);
    dest->BitBlt(x, y, width, height, &back, 0, 0, SRCCOPY);
    if (previousMask)
        ownMaskDC.SelectObject(previousMask);
    return TRUE;
}
