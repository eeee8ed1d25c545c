// The drawing code of the toolbar art. The program shows the art pre-drawn
// (resources/ToolbarArt.raw, read by resources/ToolbarImages): the drawing, whose letters need
// a font engine each, is done once by the generator (cmake --build build --target toolbar_art),
// and the tests check that the pre-drawn art is what this code draws.
#pragma once

#include "platform/Types.h"

#include <QImage>

// The normal or hot (under the mouse) image of a command id, kToolbarImageSize square, in
// premultiplied ARGB; ids without art of their own get a plain page.
QImage DrawToolbarArt(UINT id, bool hot);
