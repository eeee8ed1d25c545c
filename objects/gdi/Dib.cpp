/*
 * Holds a bitmap as one block of bytes and draws it through GDI. The loaders end in Adopt, which
 * replaces the block and derives size and palette from its header, while CreateFromBitmap builds a
 * 24-bit block itself. Drawing finds the pixels with GetBits, whose offset comes from the header
 * size and the colour table size. DrawMask instead uses a converted image that is cached until the
 * block changes. DrawTransparent scales into a memory bitmap first and leaves the masking to
 * BlitTransparent.
 */
#include "objects/gdi/Dib.h"

#include "objects/gdi/MaskDC.h"
#include "objects/gdi/MemoryDC.h"
#include "platform/DibImage.h"

#include <QFile>
#include <cstring>

namespace {

// Size of the file header that precedes a packed DIB in a bitmap file.
constexpr int kFileHeaderSize = 14;

// A file that cannot be opened gives an empty array, which LoadFromFileBytes then rejects by its
// length.
QByteArray ReadResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

CDib::~CDib() {
    Free();
}

// Width, height and name keep their old values, so IsEmpty, not the size, tells whether a DIB is
// held.
void CDib::Free() {
    m_dib.clear();
    m_dib.shrink_to_fit();
    m_image = QImage();
    m_palette.reset();
}

const BITMAPINFO* CDib::GetInfo() const {
    return m_dib.empty() ? nullptr : reinterpret_cast<const BITMAPINFO*>(m_dib.data());
}

// Takes a packed DIB whose layout has been checked against its size.
BOOL CDib::Adopt(std::vector<BYTE> dib) {
    // Dropping the old palette first matters: a new DIB with a zero biClrUsed creates none and
    // would otherwise be drawn with the old one.
    Free();
    m_dib = std::move(dib);
    BITMAPINFOHEADER header;
    std::memcpy(&header, m_dib.data(), sizeof(header));
    m_width = header.biWidth;
    m_height = header.biHeight;
    if (header.biClrUsed != 0) {
        // The palette has room for 256 entries; a larger colour count is cut there.
        const int entries = static_cast<int>(std::min<DWORD>(header.biClrUsed, 256));
        // LOGPALETTE declares a single entry, so the record is laid out in a byte buffer with room
        // for the rest.
        std::vector<BYTE> record(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * 256);
        auto* palette = reinterpret_cast<LOGPALETTE*>(record.data());
        palette->palVersion = 0x300;
        palette->palNumEntries = static_cast<WORD>(entries);
        const BYTE* table = m_dib.data() + header.biSize;
        for (int i = 0; i < entries; ++i) {
            // Table entries are stored blue, green, red: bytes 10, 20, 30 become red 30, green 20,
            // blue 10.
            const BYTE* quad = table + 4 * i;
            palette->palPalEntry[i] = PALETTEENTRY{quad[2], quad[1], quad[0], 0};
        }
        m_palette = std::make_unique<CPalette>();
        m_palette->CreatePalette(palette);
    }
    return TRUE;
}

BOOL CDib::LoadFromFileBytes(const QByteArray& bytes) {
    // The length test comes first, so the two signature bytes can be indexed and at least one byte
    // follows the file header.
    if (bytes.size() <= kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return FALSE;
    const auto* packed = reinterpret_cast<const BYTE*>(bytes.constData()) + kFileHeaderSize;
    const size_t size = static_cast<size_t>(bytes.size()) - kFileHeaderSize;
    // Resources carry a BITMAPINFOHEADER; the whole layout must fit in the bytes.
    DibLayout layout;
    // ReadDibLayout is not told the size, so the size test must precede it. Shorter core headers
    // are refused because Adopt copies a full BITMAPINFOHEADER.
    if (size < sizeof(BITMAPINFOHEADER) || !ReadDibLayout(packed, &layout) ||
        layout.headerSize < sizeof(BITMAPINFOHEADER))
        return FALSE;
    // Header, colour table and all pixel rows are added up in size_t. Bytes beyond this sum are
    // accepted and kept in the block.
    const size_t needed = layout.headerSize + static_cast<size_t>(layout.colorBytes) +
                          static_cast<size_t>(layout.rowBytes) * static_cast<size_t>(layout.height);
    if (needed > size)
        return FALSE;
    return Adopt(std::vector<BYTE>(packed, packed + size));
}

BOOL CDib::LoadBitmapResource(LPCTSTR name) {
    if (!name)
        return FALSE;
    const QByteArray bytes =
        ReadResource(QStringLiteral(":/bitmaps/") + CString(name).ToQString() + ".bmp");
    if (!LoadFromFileBytes(bytes))
        return FALSE;
    // The name changes only after a successful load; loading by id leaves it as it was.
    m_name = name;
    return TRUE;
}

BOOL CDib::LoadBitmapResourceId(UINT id) {
    // Only the low 16 bits of the id count: 0x10005 reads "5.bmp".
    return LoadFromFileBytes(ReadResource(QStringLiteral(":/bitmaps/%1.bmp").arg(id & 0xFFFF)));
}

BOOL CDib::CreateFromBitmap(CBitmap* bitmap) {
    if (!bitmap || !bitmap->IsCreated())
        return FALSE;
    const QImage& image = bitmap->Image();
    const int width = image.width();
    const int height = image.height();
    // Rounds the row up to whole 32-bit units: 5 pixels are 120 bits, (120 + 31) / 32 = 4 units,
    // so 16 bytes with one of padding.
    const size_t rowBytes = static_cast<size_t>((width * 24 + 31) / 32 * 4);
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + rowBytes * static_cast<size_t>(height), 0);
    BITMAPINFOHEADER header;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(rowBytes * static_cast<size_t>(height));
    std::memcpy(dib.data(), &header, sizeof(header));
    BYTE* bits = dib.data() + sizeof(header);
    for (int y = 0; y < height; ++y) {
        // The bitmap's top row becomes the DIB's last row.
        BYTE* row = bits + rowBytes * static_cast<size_t>(height - 1 - y);
        // Reading the line as QRgb relies on the image having 32-bit pixels.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<BYTE>(qBlue(line[x]));
            row[3 * x + 1] = static_cast<BYTE>(qGreen(line[x]));
            row[3 * x + 2] = static_cast<BYTE>(qRed(line[x]));
        }
    }
    m_dib = std::move(dib);
    // Without this reset, Image would go on returning the pixels of the former DIB.
    m_image = QImage();
    m_width = width;
    m_height = height;
    return TRUE;
}

BOOL CDib::CreateFromDC(CDC* dc) {
    return dc ? CreateFromBitmap(dc->GetCurrentBitmap()) : FALSE;
}

int CDib::Draw(CDC* dc, int x, int y, int cx, int cy) {
    if (m_dib.empty() || !dc)
        return 0;
    // The palette has to be selected and realized before the pixels are sent, since their colours
    // are matched through it.
    CPalette* previous = m_palette ? dc->SelectPalette(m_palette.get(), TRUE) : nullptr;
    if (m_palette)
        dc->RealizePalette();
    dc->SetStretchBltMode(COLORONCOLOR);
    const BITMAPINFO* info = GetInfo();
    const void* bits = GetBits(info);
    int lines = 0;
    // At the natural size the rows are copied one to one; other sizes go through the stretching
    // call. Both return the number of scan lines, which becomes the result.
    if (cx == m_width && cy == m_height)
        lines = dc->SetDIBitsToDevice(x, y, static_cast<DWORD>(cx), static_cast<DWORD>(cy), 0, 0, 0,
                                      static_cast<UINT>(m_height), bits, info, DIB_RGB_COLORS);
    else
        lines = dc->StretchDIBits(x, y, cx, cy, 0, 0, m_width, m_height, bits, info, DIB_RGB_COLORS,
                                  SRCCOPY);
    if (previous) {
        dc->SelectPalette(previous, TRUE);
        dc->RealizePalette();
    }
    return lines;
}

// Selects no palette itself; DrawTransparent selects it into the target beforehand.
int CDib::DrawAtOrigin(CDC* dc) {
    if (m_dib.empty() || !dc)
        return 0;
    dc->SetStretchBltMode(COLORONCOLOR);
    const BITMAPINFO* info = GetInfo();
    return dc->SetDIBitsToDevice(0, 0, static_cast<DWORD>(m_width), static_cast<DWORD>(m_height), 0,
                                 0, 0, static_cast<UINT>(m_height), GetBits(info), info,
                                 DIB_RGB_COLORS);
}

// With SRCAND, white mask pixels leave the destination as it is and black ones turn it black. The
// result is TRUE even when the DIB could not be converted and nothing was drawn.
BOOL CDib::DrawMask(CDC* dc, int x, int y, int cx, int cy) {
    if (m_dib.empty() || !dc)
        return FALSE;
    dc->SetStretchBltMode(COLORONCOLOR);
    // Masks are drawn often (a paragraph mark per paragraph): the pixels are converted once.
    if (const QImage& image = Image(); !image.isNull())
        dc->StretchImage(x, y, cx, cy, image, 0, 0, m_width, m_height, SRCAND);
    return TRUE;
}

const QImage& CDib::Image() {
    // A null image marks "not converted yet", so code that replaces m_dib must also clear m_image.
    if (m_image.isNull() && !m_dib.empty()) {
        const BITMAPINFO* info = GetInfo();
        m_image = DibToImage(info, GetBits(info));
    }
    return m_image;
}

BOOL CDib::DrawTransparent(CDC* dc, int x, int y, int cx, int cy, COLORREF key) {
    if (m_dib.empty() || !dc)
        return FALSE;
    // The DIB is drawn at its own size first and then stretched, so the key colour is compared
    // with the pixels of the scaled copy.
    CMemoryDC natural(dc, m_width, m_height, 0);
    CPalette* previous = m_palette ? natural.SelectPalette(m_palette.get(), TRUE) : nullptr;
    DrawAtOrigin(&natural);
    CMemoryDC scaled(dc, cx, cy, 0);
    scaled.StretchBlt(0, 0, cx, cy, &natural, 0, 0, m_width, m_height, SRCCOPY);
    // GDI lets a bitmap be selected into one DC at a time; the scaled one must be released here
    // before BlitTransparent selects it into its own DC.
    natural.DeselectBitmap();
    scaled.DeselectBitmap();
    if (previous)
        natural.SelectPalette(previous, TRUE);
    return BlitTransparent(dc, scaled.GetBitmap(), x, y, m_palette.get(), key);
}

BOOL CDib::BlitTransparent(CDC* dc, CBitmap* bitmap, int x, int y, CPalette* palette,
                           COLORREF key) {
    // Having nothing to draw counts as success.
    if (!dc || !bitmap || !bitmap->IsCreated())
        return TRUE;
    CPalette* previousPalette = palette ? dc->SelectPalette(palette, FALSE) : nullptr;
    const int w = bitmap->GetSize().cx;
    const int h = bitmap->GetSize().cy;

    CDC source;
    source.CreateCompatibleDC(dc);
    CBitmap* previousSource = source.SelectObject(bitmap);
    // Object mask: 1 where the source has the key colour.
    CMaskDC object(dc, w, h);
    // When GDI copies colour to monochrome, pixels equal to the source's background colour become
    // 1 and the others 0. The key must therefore be set before this copy.
    const COLORREF oldBk = source.SetBkColor(key);
    object.BitBlt(0, 0, w, h, &source, 0, 0, SRCCOPY);
    source.SetBkColor(oldBk);
    // Back mask: 1 where the source is opaque.
    CMaskDC back(dc, w, h);
    back.BitBlt(0, 0, w, h, &object, 0, 0, NOTSRCCOPY);
    // The destination with the opaque area blacked out.
    // Work contexts with the default colours: monochrome masks expand to black and white.
    CMemoryDC mem(dc, w, h, RGB(255, 255, 255));
    CMemoryDC temp(dc, w, h, RGB(255, 255, 255));
    mem.BitBlt(0, 0, w, h, dc, x, y, SRCCOPY);
    // White mask pixels keep the destination where the key colour was; black ones clear the place
    // for the opaque pixels.
    mem.BitBlt(0, 0, w, h, &object, 0, 0, SRCAND);
    // The source with the key area blacked out, ORed in.
    temp.BitBlt(0, 0, w, h, &source, 0, 0, SRCCOPY);
    temp.BitBlt(0, 0, w, h, &back, 0, 0, SRCAND);
    // At every pixel one of the two pictures is black, so OR merges them without mixing colours: a
    // key pixel gives destination OR 0, an opaque one 0 OR source.
    mem.BitBlt(0, 0, w, h, &temp, 0, 0, SRCPAINT);
    dc->BitBlt(x, y, w, h, &mem, 0, 0, SRCCOPY);

    // Takes the caller's bitmap out of the local DC before that DC is destroyed.
    if (previousSource)
        source.SelectObject(previousSource);
    if (previousPalette)
        dc->SelectPalette(previousPalette, FALSE);
    return TRUE;
}

DIBSECTION CDib::GetBitmapInfo(CDC* dc) {
    DIBSECTION section;
    if (dc && dc->GetCurrentBitmap())
        dc->GetCurrentBitmap()->GetObject(sizeof(section), &section);
    return section;
}

int CDib::DibNumColors(const void* header) {
    DWORD size = 0;
    // The leading size field tells which header structure follows. It is copied out, so the header
    // need not be aligned.
    std::memcpy(&size, header, sizeof(size));
    int bits = 0;
    if (size == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER core;
        std::memcpy(&core, header, sizeof(core));
        bits = core.bcBitCount;
    } else {
        BITMAPINFOHEADER info;
        std::memcpy(&info, header, sizeof(info));
        // An explicit count is returned uncut, unlike in Adopt, because GetBits has to step over
        // the whole table.
        if (info.biClrUsed != 0)
            return static_cast<int>(info.biClrUsed);
        bits = info.biBitCount;
    }
    switch (bits) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        // Other depths have no implied table: for a 24-bit DIB with a zero biClrUsed the pixels
        // directly follow the header.
        return 0;
    }
}

int CDib::DibPaletteSize(const void* header) {
    DWORD size = 0;
    std::memcpy(&size, header, sizeof(size));
    // Core headers use 3-byte colour entries, the others 4-byte ones.
    return DibNumColors(header) * (size == sizeof(BITMAPCOREHEADER) ? 3 : 4);
}

// For a 40-byte header with 8 bits per pixel and a zero biClrUsed, the pixels start at 40 + 256 *
// 4 = 1064.
const BYTE* CDib::GetBits(const void* header) {
    DWORD size = 0;
    std::memcpy(&size, header, sizeof(size));
    return static_cast<const BYTE*>(header) + size + DibPaletteSize(header);
}
