// The toolbar images of the frame's commands: our own art, 18 by 18 pixels, one per id, each
// with a hot form (shown under the mouse).
//
// The art is pre-drawn by resources/art/ into resources/ToolbarArt.raw, which the program reads
// without decoding: one image after another, each kToolbarImageSize rows of kToolbarImageSize
// 32-bit premultiplied ARGB words (little-endian), rows top down; first the normal image of
// every slot, then the hot one. Slot 0 is the plain page of the ids without art of their own,
// slot k + 1 the art of kToolbarArtIds[k].
#pragma once

#include "platform/Types.h"

#include <QIcon>
#include <QImage>

#include <iterator>

inline constexpr int kToolbarImageSize = 18;

inline constexpr UINT kToolbarArtIds[] = {
    32785, 33010, 33011, 33012, 33016, 33020, 33021, 33022, 33023, 33024, 33033, 34020, 34021,
    34030, 34031, 34032, 34033, 34041, 34050, 34051, 34052, 34053, 34054, 34060, 34061, 34062,
    34063, 34070, 34071, 34072, 35000, 35011, 35012, 35032, 35101, 35110, 50501, 50505, 50509,
    51006, 51007, 51008, 51009, 51010, 51011, 51012, 51013, 51014, 51015, 51040, 51043, 51060,
    51100, 51101, 51102, 57634, 57635, 57637, 57643, 57644, 57664};
inline constexpr int kToolbarArtSlots = 1 + static_cast<int>(std::size(kToolbarArtIds));

const QImage& GetToolbarImage(UINT id, bool hot);
// Normal and hot image of an id as one icon; each image is taken when the icon first shows it.
QIcon GetToolbarIcon(UINT id);
