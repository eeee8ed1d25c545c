// An enhanced metafile of one picture: a header with the description, one record that
// stretches the picture's pixels over the frame, and the end record. This is the metafile form
// of copied page items other programs can paste.
#pragma once

#include "platform/String.h"
#include "platform/Types.h"

#include <QImage>

#include <vector>

// The metafile bytes; the frame is the picture's size at 96 pixels per inch. An empty picture
// gives no bytes.
std::vector<BYTE> MakeEnhMetaFile(const QImage& picture, const CString& description);
