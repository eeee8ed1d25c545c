// The toolbar images of the frame's commands: our own art, 18 by 18 pixels, drawn once per id,
// each with a hot form (shown under the mouse).
#pragma once

#include "platform/Types.h"

#include <QIcon>
#include <QImage>

inline constexpr int kToolbarImageSize = 18;

const QImage& GetToolbarImage(UINT id, bool hot);
// Normal and hot image of an id as one icon; each image is drawn when the icon first shows it.
QIcon GetToolbarIcon(UINT id);
