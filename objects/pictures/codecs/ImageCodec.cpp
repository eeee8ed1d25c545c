/*
 * Finds out a picture's format, hands its bytes to the matching decoder and moves whole files in
 * and out of memory. The format comes from the file name or from the leading bytes, and
 * DecodeImage trusts that choice: it tries no second decoder when the first one fails. TGA can be
 * chosen by name only.
 */
#include "objects/pictures/codecs/ImageCodec.h"

#include "objects/pictures/TiffDib.h"
#include "objects/pictures/codecs/ImageLimits.h"
#include "objects/pictures/codecs/JpegCodec.h"
#include "objects/pictures/codecs/MetafileCodec.h"
#include "objects/pictures/codecs/PcxCodec.h"
#include "objects/pictures/codecs/PngCodec.h"
#include "objects/pictures/codecs/QtImageCodec.h"

#include <QFile>
#include <cstring>

namespace {

// The length is passed in because some signatures contain zero bytes, at which a string function
// would stop.
bool StartsWith(const BYTE* data, size_t size, const char* magic, size_t length) {
    return size >= length && std::memcmp(data, magic, length) == 0;
}

// Three kinds of start count: the placeable header's key, a plain metafile header and an EMF
// header record.
bool IsMetafile(const BYTE* data, size_t size) {
    static const char kPlaceable[] = "\xD7\xCD\xC6\x9A";
    if (StartsWith(data, size, kPlaceable, 4))
        return true;
    // A plain metafile header (type 1 or 2, header size 9 words) or an EMF header record.
    if (size >= 4 && (data[0] == 1 || data[0] == 2) && data[1] == 0 && data[2] == 9 && data[3] == 0)
        return true;
    // Type 1 alone is too weak a sign, so the EMF signature at 40 is needed too; 44 bytes reach to
    // its end.
    return size >= 44 && data[0] == 1 && data[1] == 0 && data[2] == 0 && data[3] == 0 &&
           std::memcmp(data + 40, " EMF", 4) == 0;
}

} // namespace

ImageFormat ImageFormatFromPath(const CString& path) {
    const int dot = path.ReverseFind(u'.');
    const int slash = path.ReverseFind(u'/');
    // A dot before the last slash belongs to a folder: "a.b/picture" has no extension.
    if (dot < 0 || dot < slash)
        return ImageFormat::Unknown;
    // The dot stays in the extension, as in the table's entries, and upper case makes ".Jpg" match
    // ".JPG".
    CString ext = path.Mid(dot);
    ext.MakeUpper();
    struct Entry {
        const char16_t* ext;
        ImageFormat format;
    };
    static const Entry kTable[] = {
        {u".BMP", ImageFormat::Bmp},      {u".DIB", ImageFormat::Bmp},
        {u".JPG", ImageFormat::Jpeg},     {u".JPEG", ImageFormat::Jpeg},
        {u".PNG", ImageFormat::Png},      {u".ICO", ImageFormat::Ico},
        {u".TGA", ImageFormat::Tga},      {u".PCX", ImageFormat::Pcx},
        {u".GIF", ImageFormat::Gif},      {u".TIF", ImageFormat::Tiff},
        {u".TIFF", ImageFormat::Tiff},    {u".WMF", ImageFormat::Metafile},
        {u".EMF", ImageFormat::Metafile},
    };
    for (const Entry& e : kTable)
        if (ext == e.ext)
            return e.format;
    return ImageFormat::Unknown;
}

ImageFormat SniffImageFormat(const BYTE* data, size_t size) {
    if (!data)
        return ImageFormat::Unknown;
    if (StartsWith(data, size, "BM", 2))
        return ImageFormat::Bmp;
    if (StartsWith(data, size, "\xFF\xD8\xFF", 3))
        return ImageFormat::Jpeg;
    if (StartsWith(data, size, "\x89PNG\r\n\x1A\n", 8))
        return ImageFormat::Png;
    if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6))
        return ImageFormat::Gif;
    // The two byte orders of TIFF, little-endian and big-endian.
    if (StartsWith(data, size, "II*\0", 4) || StartsWith(data, size, "MM\0*", 4))
        return ImageFormat::Tiff;
    if (StartsWith(data, size, "\0\0\1\0", 4))
        return ImageFormat::Ico;
    // One byte is a weak signature, so a full 128-byte header and an encoding of 0 or 1 are
    // required as well.
    if (size >= 128 && data[0] == 0x0A && data[2] <= 1)
        return ImageFormat::Pcx;
    if (IsMetafile(data, size))
        return ImageFormat::Metafile;
    return ImageFormat::Unknown;
}

bool DecodeImage(ImageFormat format, const BYTE* data, size_t size, QImage* out) {
    *out = QImage();
    switch (format) {
    case ImageFormat::Jpeg:
        return DecodeJpeg(data, size, out);
    case ImageFormat::Png:
        return DecodePng(data, size, out);
    case ImageFormat::Pcx:
        return DecodePcx(data, size, out);
    case ImageFormat::Bmp:
        return DecodeWithQt(data, size, "bmp", out);
    case ImageFormat::Gif:
        return DecodeWithQt(data, size, "gif", out);
    case ImageFormat::Ico:
        return DecodeWithQt(data, size, "ico", out);
    case ImageFormat::Tga:
        return DecodeTga(data, size, out);
    case ImageFormat::Tiff: {
        // The bitmap is only a step on the way; a null image from the conversion counts as failure
        // too.
        CTiffDib dib;
        if (!dib.LoadFromMemory(data, size))
            return false;
        *out = dib.ToImage();
        return !out->isNull();
    }
    case ImageFormat::Metafile:
        return DecodeMetafile(data, size, out);
    case ImageFormat::Unknown:
        break;
    }
    return false;
}

bool ReadImageFileBytes(const CString& path, QByteArray* out) {
    out->clear();
    QFile file(path.ToQString());
    // The size is checked before reading, so an oversized file costs no memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxImageFileBytes)
        return false;
    *out = file.readAll();
    // A read can fail halfway, so the result, not the array's content, tells success.
    return file.error() == QFileDevice::NoError;
}

bool WriteImageFileBytes(const CString& path, const QByteArray& bytes) {
    QFile file(path.ToQString());
    // Opening already empties an existing file, so its old content is gone even if the write then
    // fails.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write is a failure, and the flush brings out errors that buffering would hide.
    return file.write(bytes) == bytes.size() && file.flush();
}
