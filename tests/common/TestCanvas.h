// A drawing context over a white 32-bit bitmap, with pixel probes for drawing tests.
#pragma once

#include "platform/DC.h"

namespace vzxtest {

class Canvas {
public:
    explicit Canvas(int width = 200, int height = 200) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    }
    // The device pixel, read from the bitmap.
    COLORREF At(int x, int y) const {
        const QRgb p = bitmap.Image().pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    }
    bool IsWhite(int x, int y) const { return At(x, y) == RGB(255, 255, 255); }
    // How many pixels of the colour lie in the rectangle.
    int Count(COLORREF color, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += At(x, y) == color;
        return n;
    }

    CDC dc;
    CBitmap bitmap;
};

} // namespace vzxtest
