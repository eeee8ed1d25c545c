/*
 * Owns a bitmap packed into one allocated block and has it filled by a TIFF reader that is loaded
 * as a module at run time. LoadFromMemory passes the reader this object and two callbacks: one
 * makes the bitmap and returns its rows, the other sets the colour table, and the reader writes
 * pixels straight into the block. m_header is the master copy of the header and is copied to the
 * front of the block after each change, so the block can be drawn or converted as it stands.
 */
#include "objects/pictures/TiffDib.h"

#include "objects/pictures/TiffReader.h"
#include "objects/pictures/codecs/ImageCodec.h"
#include "objects/pictures/codecs/ImageLimits.h"
#include "platform/DC.h"
#include "platform/DibImage.h"
#include "platform/LoadableModule.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The reader module, loaded with the first TIFF picture and kept to the end of the process;
// null, with the loader's reason, when it cannot be loaded.
const ModuleEntry& TiffReaderModule() {
    // Initialised once, so a failed load is remembered too and is not tried again for later
    // pictures.
    static const ModuleEntry module =
        LoadModuleEntry(kTiffReaderModuleName, kReadTiffSymbol, "TIFF pictures cannot be read");
    return module;
}

// Create comes before the resolutions because it resets the header. When it fails, the reader gets
// null and a row size of 0.
BYTE* CreateTiffBitmap(void* dib, int width, int height, int bitsPerPixel, int xDpi, int yDpi,
                       int* bytesPerRow) {
    auto* bitmap = static_cast<CTiffDib*>(dib);
    BYTE* bits = bitmap->Create(width, height, bitsPerPixel);
    if (bits) {
        bitmap->SetXDpi(xDpi);
        bitmap->SetYDpi(yDpi);
    }
    *bytesPerRow = bitmap->GetBytesPerRow();
    return bits;
}

void SetTiffPalette(void* dib, const RGBQUAD* entries, int count) {
    static_cast<CTiffDib*>(dib)->SetPalette(entries, count);
}

} // namespace

CTiffDib::CTiffDib() {
    Free();
}

CTiffDib::~CTiffDib() {
    Free();
}

void CTiffDib::Free() {
    std::free(m_block);
    m_block = nullptr;
    m_bits = nullptr;
    m_width = m_height = m_bytesPerRow = 0;
    m_header = BITMAPINFOHEADER();
    m_header.biSize = sizeof(BITMAPINFOHEADER);
    m_header.biPlanes = 1;
    m_header.biCompression = BI_RGB;
}

BYTE* CTiffDib::Create(int width, int height, int bitsPerPixel) {
    Free();
    if (!IsImageSizeAllowed(width, height))
        return nullptr;
    // Rounds up to a supported depth: 2 becomes 4, and 16 becomes 24. The colour table then has 2,
    // 16 or 256 entries, or none at 24 bits.
    const int depth = bitsPerPixel <= 1 ? 1 : bitsPerPixel <= 4 ? 4 : bitsPerPixel <= 8 ? 8 : 24;
    const int entries = depth == 24 ? 0 : 1 << depth;
    // Rows are padded to four bytes: 10 pixels at 24 bits are 240 bits, and (240 + 31) / 32 * 4
    // gives 32 bytes. The 64-bit product cannot overflow.
    const long long rowBytes = (static_cast<long long>(width) * depth + 31) / 32 * 4;
    const size_t paletteBytes = static_cast<size_t>(entries) * sizeof(RGBQUAD);
    const size_t total =
        sizeof(BITMAPINFOHEADER) + paletteBytes + static_cast<size_t>(rowBytes) * height;
    m_block = static_cast<BYTE*>(std::malloc(total));
    if (!m_block)
        return nullptr;
    m_width = width;
    m_height = height;
    m_bytesPerRow = static_cast<int>(rowBytes);
    m_header.biWidth = width;
    m_header.biHeight = height;
    m_header.biBitCount = static_cast<WORD>(depth);
    m_header.biClrUsed = static_cast<DWORD>(entries);
    std::memcpy(m_block, &m_header, sizeof m_header);
    std::memset(m_block + sizeof m_header, 0, paletteBytes);
    m_bits = m_block + sizeof m_header + paletteBytes;
    // Rows that a reader leaves unfilled stay zero.
    std::memset(m_bits, 0, static_cast<size_t>(rowBytes) * height);
    return m_bits;
}

void CTiffDib::SetXDpi(int dpi) {
    // Converts to dots per metre, rounded to nearest: 96 dpi is 3779.53 and becomes 3780.
    m_header.biXPelsPerMeter = static_cast<LONG>(std::floor(dpi * 39.37007874015748 + 0.5));
    if (m_block)
        std::memcpy(m_block, &m_header, sizeof m_header);
}

void CTiffDib::SetYDpi(int dpi) {
    m_header.biYPelsPerMeter = static_cast<LONG>(std::floor(dpi * 39.37007874015748 + 0.5));
    if (m_block)
        std::memcpy(m_block, &m_header, sizeof m_header);
}

RGBQUAD* CTiffDib::GetPalette() const {
    if (!m_block || m_header.biClrUsed == 0)
        return nullptr;
    return reinterpret_cast<RGBQUAD*>(m_block + sizeof m_header);
}

int CTiffDib::GetPaletteSize() const {
    return static_cast<int>(m_header.biClrUsed * sizeof(RGBQUAD));
}

void CTiffDib::SetPalette(const RGBQUAD* entries, int count) {
    RGBQUAD* palette = GetPalette();
    if (!palette || !entries || count <= 0)
        return;
    // Copies no more than the table holds: from 256 entries offered to a 4-bit bitmap, 16 are
    // taken.
    const size_t bytes = std::min<size_t>(static_cast<size_t>(count) * sizeof(RGBQUAD),
                                          static_cast<size_t>(GetPaletteSize()));
    std::memcpy(palette, entries, bytes);
}

size_t CTiffDib::GetDibSize() const {
    return sizeof m_header + static_cast<size_t>(GetPaletteSize()) +
           static_cast<size_t>(m_bytesPerRow) * static_cast<size_t>(m_height);
}

BOOL CTiffDib::Load(LPCTSTR path) {
    QByteArray bytes;
    if (!ReadImageFileBytes(CString(path), &bytes)) {
        m_error = u"Error encountered while opening TIFF file";
        return FALSE;
    }
    return LoadFromMemory(reinterpret_cast<const BYTE*>(bytes.constData()),
                          static_cast<size_t>(bytes.size()));
}

BOOL CTiffDib::LoadFromMemory(const BYTE* data, size_t size) {
    m_error.Empty();
    const ModuleEntry& reader = TiffReaderModule();
    if (!reader.entry) {
        m_error = CString::FromQString(reader.error);
        return FALSE;
    }
    const VzxTiffBitmap bitmap{this, CreateTiffBitmap, SetTiffPalette};
    // The reader returns null on success, otherwise the text of the reason. A failure may come
    // after the bitmap was created, so the return value, not the presence of a bitmap, tells
    // whether the picture was read.
    const char16_t* failure = reinterpret_cast<VzxReadTiff>(reader.entry)(data, size, &bitmap);
    if (failure) {
        m_error = failure;
        return FALSE;
    }
    return TRUE;
}

QImage CTiffDib::ToImage() const {
    return m_block ? DibToImage(m_block) : QImage();
}

BOOL CTiffDib::Draw(CDC* dc, int x, int y, int cx, int cy) {
    if (!m_block)
        return FALSE;
    // Shrinking drops rows and columns instead of combining their colours.
    dc->SetStretchBltMode(COLORONCOLOR);
    dc->StretchDIBits(x, y, cx, cy, 0, 0, m_width, m_height, m_bits,
                      reinterpret_cast<const BITMAPINFO*>(m_block), DIB_RGB_COLORS, SRCCOPY);
    return TRUE;
}
