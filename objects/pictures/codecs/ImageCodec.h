// The image codec layer: decodes picture files into QImages and encodes QImages as files.
// JPEG goes through libjpeg, PNG through libpng, TIFF through libtiff (CTiffDib), BMP, GIF,
// ICO and TGA through Qt's image readers, PCX and Windows metafiles (WMF, EMF; drawn at 96
// pixels per inch) through our own decoders. Every decoder treats its bytes as hostile: a
// failure of any kind yields false and a null image, never a partial one.
#pragma once

#include "platform/String.h"
#include "platform/Types.h"

#include <QByteArray>
#include <QImage>
#include <cstddef>

enum class ImageFormat { Unknown, Bmp, Jpeg, Png, Ico, Tga, Pcx, Gif, Tiff, Metafile };

// The format named by a path's extension (case-insensitive; ".jpg", ".jpeg", ".tif", ".tiff"
// and ".dib" included).
ImageFormat ImageFormatFromPath(const CString& path);
// The format recognised from the leading bytes (TGA has no signature and is never sniffed).
ImageFormat SniffImageFormat(const BYTE* data, size_t size);

// Decodes data in the given format. The result is Format_RGB32 or Format_ARGB32.
bool DecodeImage(ImageFormat format, const BYTE* data, size_t size, QImage* out);

// Reads a whole file; false when it cannot be read or exceeds kMaxImageFileBytes.
bool ReadImageFileBytes(const CString& path, QByteArray* out);
// Writes bytes to a new file (truncating an existing one); false on any failure.
bool WriteImageFileBytes(const CString& path, const QByteArray& bytes);
