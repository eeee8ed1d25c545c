// The pictures of the gallery's shape groups: one strip per group bitmap id (8194, 8196, 8197,
// 8202, 8204, 8205), a 32 by 32 picture per cell, drawn once from the shapes the cells insert
// on a background of the image lists' mask colour.
#pragma once

#include "platform/Types.h"

#include <QImage>

#include <vector>

inline constexpr int kGalleryImageSize = 32;
// The strips' background, which the image lists leave out.
inline constexpr COLORREF kGalleryMask = 0xFEFEFE;

// The command ids of a group's cells in order, by the group's bitmap id (empty for others).
const std::vector<UINT>& GetGalleryCommands(UINT bitmapId);
// The strip of a group's pictures (null image for an unknown bitmap id), drawn at the first
// call and kept.
const QImage& GetGalleryStrip(UINT bitmapId);
// Draws the strip of a group's pictures anew (null image for an unknown bitmap id).
QImage DrawGalleryStrip(UINT bitmapId);
