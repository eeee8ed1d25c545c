#include "objects/pictures/TiffDib.h"

#include "objects/pictures/codecs/ImageCodec.h"
#include "objects/pictures/codecs/ImageLimits.h"
#include "platform/DC.h"
#include "platform/DibImage.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tiffio.h>

namespace {

constexpr int kPaletteTableEntries = 256;

struct MemorySource {
    const BYTE* data;
    toff_t size;
    toff_t position;
};

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t count) {
    auto* src = static_cast<MemorySource*>(handle);
    if (count < 0)
        return -1;
    const toff_t left = src->position < src->size ? src->size - src->position : 0;
    const toff_t n = std::min<toff_t>(left, static_cast<toff_t>(count));
    // An empty file has no data pointer, and memcpy may not be given a null source even for
    // zero bytes.
    if (n == 0)
        return 0;
    std::memcpy(buffer, src->data + src->position, static_cast<size_t>(n));
    src->position += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) {
    return -1;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    auto* src = static_cast<MemorySource*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = src->position;
    else if (whence == SEEK_END)
        base = src->size;
    const toff_t target = base + offset; // unsigned: a backward seek wraps round to its target
    if (target > src->size)
        return static_cast<toff_t>(-1);
    src->position = target;
    return target;
}

int CloseProc(thandle_t) {
    return 0;
}
toff_t SizeProc(thandle_t handle) {
    return static_cast<MemorySource*>(handle)->size;
}

int SilentHandler(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// Opens bytes in memory for reading, with libtiff's messages silenced and its single
// allocations bounded.
TIFF* OpenMemory(MemorySource* src) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxImagePixelBytes);
    TIFFOpenOptionsSetErrorHandlerExtR(options, SilentHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, SilentHandler, nullptr);
    TIFF* tif = TIFFClientOpenExt("memory", "rm", src, ReadProc, WriteProc, SeekProc, CloseProc,
                                  SizeProc, nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
    return tif;
}

struct TiffTags {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t samplesPerPixel = 1;
    uint16_t bitsPerSample = 1;
    uint32_t rowsPerStrip = 0xFFFFFFFF;
    uint16_t photometric = 0;
    int xDpi = 0;
    int yDpi = 0;
};

// A resolution tag as whole dots per inch; 0 when missing or not a sane number.
int ReadDpi(TIFF* tif, ttag_t tag) {
    float value = 0;
    if (!TIFFGetField(tif, tag, &value) || !(value >= 0.0f && value < 1.0e6f))
        return 0;
    return static_cast<int>(value);
}

TiffTags ReadTags(TIFF* tif) {
    TiffTags t;
    uint16_t compression = 0;
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &t.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &t.height);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &t.samplesPerPixel);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &t.bitsPerSample);
    TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &t.rowsPerStrip);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &t.photometric);
    t.xDpi = ReadDpi(tif, TIFFTAG_XRESOLUTION);
    t.yDpi = ReadDpi(tif, TIFFTAG_YRESOLUTION);
    return t;
}

bool UsesRgbaPath(const TiffTags& t) {
    switch (t.photometric) {
    case PHOTOMETRIC_RGB:
        return t.bitsPerSample >= 8;
    case PHOTOMETRIC_SEPARATED:
    case PHOTOMETRIC_YCBCR:
    case PHOTOMETRIC_LOGLUV:
        return true;
    default:
        return false;
    }
}

int ChooseDepth(const TiffTags& t) {
    if (UsesRgbaPath(t))
        return 24;
    if ((t.photometric == PHOTOMETRIC_MINISWHITE || t.photometric == PHOTOMETRIC_MINISBLACK) &&
        t.bitsPerSample == 1)
        return 1;
    return t.bitsPerSample == 4 ? 4 : 8;
}

void FillPalette(TIFF* tif, const TiffTags& t, int entries, RGBQUAD* palette) {
    const auto grey = [&](int i, BYTE v) { palette[i] = RGBQUAD{v, v, v, 0}; };
    if ((t.photometric == PHOTOMETRIC_MINISWHITE || t.photometric == PHOTOMETRIC_MINISBLACK) &&
        t.bitsPerSample == 1) {
        const int white = t.photometric == PHOTOMETRIC_MINISBLACK ? 1 : 0;
        grey(white, 255);
        grey(1 - white, 0);
    } else if (t.photometric == PHOTOMETRIC_MINISBLACK || t.photometric == PHOTOMETRIC_MINISWHITE) {
        const int step = 255 / (entries - 1);
        for (int i = 0; i < entries; ++i) {
            const int v = i * step;
            grey(i, static_cast<BYTE>(t.photometric == PHOTOMETRIC_MINISBLACK ? v : 255 - v));
        }
    } else if (t.photometric == PHOTOMETRIC_PALETTE && t.bitsPerSample <= 16) {
        uint16_t* red = nullptr;
        uint16_t* green = nullptr;
        uint16_t* blue = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue))
            return;
        const int mapSize = 1 << t.bitsPerSample;
        bool wide = false;
        for (int i = 0; i < mapSize && !wide; ++i)
            wide = red[i] > 255 || green[i] > 255 || blue[i] > 255;
        const auto channel = [wide](uint16_t v) {
            return static_cast<BYTE>(wide ? v * 255 / 65535 : v & 0xFF);
        };
        for (int i = 0; i < std::min(mapSize, entries); ++i)
            palette[i] = RGBQUAD{channel(blue[i]), channel(green[i]), channel(red[i]), 0};
    }
}

// Copies the RGBA rendering of the page into a 24-bit bitmap; null or the failure's reason.
const char16_t* ReadRgba(TIFF* tif, const TiffTags& t, CTiffDib& dib) {
    const size_t pixels = static_cast<size_t>(t.width) * t.height;
    auto* raster = static_cast<uint32_t*>(_TIFFmalloc(static_cast<tmsize_t>(pixels * 4)));
    if (!raster)
        return u"No space for raster buffer";
    if (!TIFFReadRGBAImage(tif, t.width, t.height, raster, 1)) {
        _TIFFfree(raster);
        return u"Corrupted TIFF file!";
    }
    for (uint32_t r = 0; r < t.height; ++r) {
        BYTE* dst = dib.GetBits() + static_cast<size_t>(r) * dib.GetBytesPerRow();
        const uint32_t* src = raster + static_cast<size_t>(r) * t.width;
        for (uint32_t x = 0; x < t.width; ++x, dst += 3) {
            dst[0] = static_cast<BYTE>(TIFFGetB(src[x]));
            dst[1] = static_cast<BYTE>(TIFFGetG(src[x]));
            dst[2] = static_cast<BYTE>(TIFFGetR(src[x]));
        }
    }
    _TIFFfree(raster);
    return nullptr;
}

// Copies one decoded scan line into a bitmap row. 16-bit samples are first cut to their high
// bytes; the copy never exceeds the row nor the scan line.
void CopyScanLine(BYTE* line, size_t lineBytes, const TiffTags& t, BYTE* row, size_t rowBytes) {
    if (t.bitsPerSample == 16) {
        const size_t samples = std::min<size_t>(t.width, lineBytes / 2);
        for (size_t k = 0; k < samples; ++k) {
            uint16_t sample;
            std::memcpy(&sample, line + 2 * k, 2);
            line[k] = static_cast<BYTE>(sample >> 8);
        }
    }
    std::memcpy(row, line, std::min(rowBytes, lineBytes));
}

// Reads the strips of the page into the palette bitmap, upright in its bottom-up rows. The
// strip buffer holds a whole decoded strip: scan lines can be longer than bitmap rows (16-bit
// samples, several samples per pixel), so the buffer is never sized by bitmap rows.
const char16_t* ReadStrips(TIFF* tif, const TiffTags& t, CTiffDib& dib) {
    const unsigned long long lineBytes =
        (static_cast<unsigned long long>(t.samplesPerPixel) * t.bitsPerSample * t.width + 7) / 8;
    const uint32_t rowsPerStrip =
        (t.rowsPerStrip == 0 || t.rowsPerStrip > t.height) ? t.height : t.rowsPerStrip;
    const tmsize_t stripBytes = TIFFStripSize(tif);
    if (lineBytes == 0 || stripBytes <= 0 || stripBytes > kMaxImagePixelBytes)
        return u"Corrupted TIFF file!";
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[static_cast<size_t>(stripBytes)]);
    if (!buffer)
        return u"No space for strip buffer";
    const size_t rowBytes = static_cast<size_t>(dib.GetBytesPerRow());
    for (uint32_t row = 0; row < t.height; row += rowsPerStrip) {
        const uint32_t lines = std::min(rowsPerStrip, t.height - row);
        const unsigned long long wanted = lineBytes * lines;
        const tmsize_t ask = static_cast<tmsize_t>(
            std::min<unsigned long long>(wanted, static_cast<unsigned long long>(stripBytes)));
        const tmsize_t got =
            TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, row, 0), buffer.get(), ask);
        if (got == -1)
            return u"Corrupted TIFF file!";
        const uint32_t whole =
            static_cast<uint32_t>(static_cast<unsigned long long>(got) / lineBytes);
        for (uint32_t i = 0; i < std::min(lines, whole); ++i) {
            BYTE* line = buffer.get() + static_cast<size_t>(i * lineBytes);
            BYTE* dst = dib.GetBits() + static_cast<size_t>(t.height - 1 - (row + i)) * rowBytes;
            CopyScanLine(line, static_cast<size_t>(lineBytes), t, dst, rowBytes);
        }
    }
    return nullptr;
}

const char16_t* ReadPage(TIFF* tif, CTiffDib& dib) {
    if (!TIFFSetDirectory(tif, 0))
        return u"Error: page not present in TIFF file";
    const TiffTags t = ReadTags(tif);
    if (!IsImageSizeAllowed(t.width, t.height))
        return u"Image size out of range";
    const int depth = ChooseDepth(t);
    if (!dib.Create(static_cast<int>(t.width), static_cast<int>(t.height), depth))
        return u"No space for bitmap";
    dib.SetXDpi(t.xDpi);
    dib.SetYDpi(t.yDpi);
    if (depth == 24)
        return ReadRgba(tif, t, dib);
    std::unique_ptr<RGBQUAD[]> palette(new (std::nothrow) RGBQUAD[kPaletteTableEntries]());
    if (!palette)
        return u"Unable to allocate TIFF palette";
    FillPalette(tif, t, 1 << depth, palette.get());
    dib.SetPalette(palette.get(), kPaletteTableEntries);
    return ReadStrips(tif, t, dib);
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
    const int depth = bitsPerPixel <= 1 ? 1 : bitsPerPixel <= 4 ? 4 : bitsPerPixel <= 8 ? 8 : 24;
    const int entries = depth == 24 ? 0 : 1 << depth;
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
    std::memset(m_bits, 0, static_cast<size_t>(rowBytes) * height);
    return m_bits;
}

void CTiffDib::SetXDpi(int dpi) {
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
    MemorySource src{data, data ? size : 0, 0};
    TIFF* tif = OpenMemory(&src);
    if (!tif) {
        m_error = u"Error encountered while opening TIFF file";
        return FALSE;
    }
    const char16_t* failure = ReadPage(tif, *this);
    TIFFClose(tif);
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
    dc->SetStretchBltMode(COLORONCOLOR);
    dc->StretchDIBits(x, y, cx, cy, 0, 0, m_width, m_height, m_bits,
                      reinterpret_cast<const BITMAPINFO*>(m_block), DIB_RGB_COLORS, SRCCOPY);
    return TRUE;
}
