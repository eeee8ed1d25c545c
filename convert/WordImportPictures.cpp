// The Word import's pictures as files the sink takes: bitmaps copied as they are, metafiles
// inflated when packed (to at most the size a picture may have), a WMF given its placeable
// header; a metafile placed as a drawn object is remembered, so that its inline copy is not
// placed again.
#include "convert/WordImportState.h"
#include "objects/gdi/FileUtils.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Turns a picture record into a temporary file and returns its path, or an empty string when there
// is nothing to place. WritePicture picks the extension, unpacks and completes the bytes in
// memory, and writes them in one go. The list of recorded uids lasts from call to call, so a drawn
// metafile suppresses only inline copies that come after it.
enum BlipKind : BYTE { kindEmf = 1, kindWmf, kindPict, kindJpeg, kindPng, kindDib };

// There are 914400 EMU to the inch, so dividing by 360 gives 2540 units per inch, the resolution
// written into the WMF header.
constexpr int kEmuPerUnit = 360;

// Little-endian; up to eight bytes, so a six-byte run of zeros is one call.
void AppendWord(std::vector<BYTE>* out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out->push_back(static_cast<BYTE>(value >> (8 * i)));
}

bool Inflate(const std::vector<BYTE>& data, size_t unpacked, std::vector<BYTE>* out) {
    // Checked before the buffer is allocated, because the size comes from the document and may be
    // damaged.
    if (unpacked > WordPicture::kMaxBytes)
        return false;
    out->assign(unpacked, 0);
    // On entry the room in the buffer, on return the bytes produced. Data that would unpack to
    // more than the stated size makes uncompress fail; data that gives less is cut to its real
    // length below.
    uLongf length = static_cast<uLongf>(unpacked);
    if (uncompress(out->data(), &length, data.data(), static_cast<uLong>(data.size())) != Z_OK)
        return false;
    out->resize(length);
    return true;
}

} // namespace

bool CWordImport::IsRecorded(const std::array<BYTE, 16>& uid) const {
    return std::find(m_recorded.begin(), m_recorded.end(), uid) != m_recorded.end();
}

void CWordImport::Record(const std::array<BYTE, 16>& uid) {
    // Once the list is full, further uids are not remembered, and inline copies of those metafiles
    // are placed as well.
    if (static_cast<int>(m_recorded.size()) >= kMaxRecordedPictures || IsRecorded(uid))
        return;
    m_recorded.push_back(uid);
}

CString CWordImport::WritePicture(const WordPicture& picture, bool record) {
    std::vector<BYTE> bytes;
    const char16_t* extension = u"";
    switch (picture.kind) {
    case kindJpeg:
    case kindPng:
    case kindDib: {
        // The content decides before the kind does: data starting with "BM" is named .bmp even
        // when the record says JPEG or PNG.
        const bool bmp =
            picture.data.size() >= 2 && picture.data[0] == 'B' && picture.data[1] == 'M';
        extension = bmp                        ? u".bmp"
                    : picture.kind == kindJpeg ? u".jpg"
                    : picture.kind == kindPng  ? u".png"
                                               : u".dib";
        bytes = picture.data;
        break;
    }
    case kindEmf:
    case kindWmf:
    case kindPict: {
        // Drawn objects pass record as true and are always written; inline pictures pass false and
        // are skipped when their uid is known. Bitmaps take no part in this.
        if (record)
            Record(picture.uid);
        else if (IsRecorded(picture.uid))
            return CString();
        extension = picture.kind == kindEmf   ? u".emf"
                    : picture.kind == kindWmf ? u".wmf"
                                              : u".pict";
        std::vector<BYTE> unpacked;
        if (picture.compressed) {
            if (!Inflate(picture.data, picture.unpackedSize, &unpacked))
                return CString();
        } else {
            unpacked = picture.data;
        }
        if (picture.kind == kindWmf) {
            long long width = picture.emuWidth / kEmuPerUnit;
            long long height = picture.emuHeight / kEmuPerUnit;
            // If either size is missing, both come from the bounds, so that the proportions stay
            // consistent; bounds may run backwards, hence the absolute values.
            if (picture.emuWidth == 0 || picture.emuHeight == 0) {
                width = std::llabs(picture.boundsWidth);
                height = std::llabs(picture.boundsHeight);
            }
            // The header is 22 bytes, lowest byte first: the key, six zero bytes (handle, left,
            // top), right, bottom, units per inch, then reserved bytes and the closing word. A
            // picture one inch wide gets 914400 / 360 = 2540 as its right edge.
            AppendWord(&bytes, 0x9AC6CDD7u, 4);
            AppendWord(&bytes, 0, 6);
            AppendWord(&bytes, static_cast<unsigned>(width) & 0xFFFF, 2);
            AppendWord(&bytes, static_cast<unsigned>(height) & 0xFFFF, 2);
            AppendWord(&bytes, 2540, 2);
            AppendWord(&bytes, 0, 4);
            AppendWord(&bytes, 0, 2);
        }
        bytes.insert(bytes.end(), unpacked.begin(), unpacked.end());
        break;
    }
    default:
        return CString();
    }
    const CString path = GetTempFolder() + NewGuidName() + extension;
    QFile file(path.ToQString());
    const bool written =
        file.open(QIODevice::WriteOnly) &&
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    file.close();
    // A short write counts as failure too: the partial file is removed and the empty path tells
    // Special to place nothing. A file written in full is left for the sink.
    if (!written) {
        DeleteFileForce(path);
        return CString();
    }
    return path;
}
