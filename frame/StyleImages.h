// The pictures of the line-style and text-box-style popups, drawn once by the code that draws
// those styles on the page, so that each cell shows what choosing it does. Each strip holds one
// picture per style on the image lists' mask colour: line styles 1 to 14 (28 by 24 each; style
// 1 and 14 draw no line, so their pictures are empty) and text-box frames 1 to 18 (24 by 24).
#pragma once

#include "platform/Types.h"

#include <QImage>

// The background of the pictures, left out when an image list draws them.
inline constexpr COLORREF kStyleImageMask = 0xFEFEFE;

inline constexpr int kLineStyleImageWidth = 28;
inline constexpr int kLineStyleImageHeight = 24;
inline constexpr int kLineStyleImages = 14;
inline constexpr int kTextBoxStyleImageSize = 24;
inline constexpr int kTextBoxStyleImages = 18;

const QImage& GetLineStyleStrip();
const QImage& GetTextBoxStyleStrip();
