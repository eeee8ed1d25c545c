// Ternary raster operations: their codes by index, the same operation with source and
// destination exchanged, and masked blitting built from plain blits.
#pragma once

#include "platform/Types.h"

class CDC;
class CBitmap;

// The ROP3 code of an operation index: the index in bits 16..23 and, for the named
// operations (SRCCOPY, SRCAND, PATCOPY...), their usual low word. The drawing context reads
// only the index.
DWORD GetRop3(BYTE index);
// Exchanges bits 1 and 2, and bits 5 and 6, of an operation index.
BYTE SwapRopSourceDest(BYTE index);
// MaskBlt from two work bitmaps: the background operation where the mask is 0, the
// foreground operation where it is 1. Without a mask, a BitBlt with the foreground operation.
BOOL EmulatedMaskBlt(CDC* dest, int x, int y, int width, int height, CDC* src, int xSrc, int ySrc,
                     CBitmap* mask, int xMask, int yMask, DWORD rop4);
