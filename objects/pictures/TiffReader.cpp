/*
 * Decodes the first page of a TIFF file held in memory, using libtiff, into a bitmap that the
 * caller allocates through callbacks. The entry point opens the bytes as a read-only source and
 * ReadPage does the rest: it reads the tags, checks the size, chooses a depth and asks for the
 * bitmap. Direct and converted colours then go through libtiff's RGBA rendering into 24-bit rows,
 * while other pages get a colour table and have their strips copied. Failures travel up as a text,
 * with null meaning success.
 */
#include "objects/pictures/TiffReader.h"

#include "objects/pictures/codecs/ImageLimits.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <new>
#include <tiffio.h>

namespace {

constexpr int kPaletteTableEntries = 256;

// The bytes are borrowed and must outlive the TIFF handle. Reading and seeking both keep position
// at or below size.
struct MemorySource {
    const BYTE* data;
    toff_t size;
    toff_t position;
};

// Near the end of the data the count is cut to what is left, so libtiff sees a short read instead
// of an overrun.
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

// Seeking to exactly the end is allowed; a target beyond it is refused and leaves the position as
// it was.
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

// A nonzero result tells libtiff that the message has been dealt with, so its global handlers are
// not called.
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
    // The "m" turns off memory mapping, which is why no map and unmap procedures are given. The
    // options may be freed afterwards because libtiff keeps its own copy of their values.
    TIFF* tif = TIFFClientOpenExt("memory", "rm", src, ReadProc, WriteProc, SeekProc, CloseProc,
                                  SizeProc, nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
    return tif;
}

// The rows of the bitmap being filled: bottom-up, bytesPerRow bytes each.
struct Bitmap {
    BYTE* bits = nullptr;
    int bytesPerRow = 0;
};

// The initial values stand in for missing tags, since TIFFGetField leaves its output alone when a
// tag is absent.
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
    // The range test is negated as a whole so that NaN, which fails every comparison, is rejected
    // before the cast to int.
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

// Returns one of the depths CTiffDib::Create keeps unchanged. 24 also tells ReadPage to take the
// RGBA way; 16-bit grey gets 8, matching the cut to high bytes in CopyScanLine.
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
        // The pixel bits are copied unchanged, so the table carries the meaning: index 1 is white
        // when the minimum is black, index 0 when the minimum is white.
        const int white = t.photometric == PHOTOMETRIC_MINISBLACK ? 1 : 0;
        grey(white, 255);
        grey(1 - white, 0);
    } else if (t.photometric == PHOTOMETRIC_MINISBLACK || t.photometric == PHOTOMETRIC_MINISWHITE) {
        // Spreads the greys over the full range: 16 entries give a step of 17, so index 15 is 255.
        // With the minimum white, index 3 becomes 255 - 51 = 204.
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
        // The colour map has one value per possible sample and channel, and its arrays belong to
        // libtiff, so they are not freed here.
        const int mapSize = 1 << t.bitsPerSample;
        bool wide = false;
        // TIFF colour maps are 16 bits wide, but some files store 8-bit values in them. One value
        // above 255 marks the map as wide and scales it, 32768 becoming 127; otherwise the values
        // are taken as they are.
        for (int i = 0; i < mapSize && !wide; ++i)
            wide = red[i] > 255 || green[i] > 255 || blue[i] > 255;
        const auto channel = [wide](uint16_t v) {
            return static_cast<BYTE>(wide ? v * 255 / 65535 : v & 0xFF);
        };
        // A 16-bit map has 65536 values, so the palette's size has to limit the loop as well.
        for (int i = 0; i < std::min(mapSize, entries); ++i)
            palette[i] = RGBQUAD{channel(blue[i]), channel(green[i]), channel(red[i]), 0};
    }
}

// Copies the RGBA rendering of the page into a 24-bit bitmap; null or the failure's reason.
const char16_t* ReadRgba(TIFF* tif, const TiffTags& t, const Bitmap& dib) {
    const size_t pixels = static_cast<size_t>(t.width) * t.height;
    auto* raster = static_cast<uint32_t*>(_TIFFmalloc(static_cast<tmsize_t>(pixels * 4)));
    if (!raster)
        return u"No space for raster buffer";
    // The last argument makes libtiff stop at the first error instead of going on with a damaged
    // page.
    if (!TIFFReadRGBAImage(tif, t.width, t.height, raster, 1)) {
        _TIFFfree(raster);
        return u"Corrupted TIFF file!";
    }
    // The raster's first row is the bottom of the picture, as in the bitmap, so rows are copied
    // without flipping. The target pointer is recomputed per row to step over the padding.
    for (uint32_t r = 0; r < t.height; ++r) {
        BYTE* dst = dib.bits + static_cast<size_t>(r) * dib.bytesPerRow;
        const uint32_t* src = raster + static_cast<size_t>(r) * t.width;
        for (uint32_t x = 0; x < t.width; ++x, dst += 3) {
            // The bitmap stores blue, green, red; alpha is dropped.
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
        // Works in place: byte k is written after the sample at 2k has been read, so unread
        // samples are not overwritten. A sample of 0xABCD leaves 0xAB.
        for (size_t k = 0; k < samples; ++k) {
            uint16_t sample;
            std::memcpy(&sample, line + 2 * k, 2);
            line[k] = static_cast<BYTE>(sample >> 8);
        }
    }
    // For 10 grey pixels of 16 bits the line has 20 bytes and the row 12, so 10 reduced samples
    // are copied and two leftover bytes fall into the padding.
    std::memcpy(row, line, std::min(rowBytes, lineBytes));
}

// Reads the strips of the page into the palette bitmap, upright in its bottom-up rows. The
// strip buffer holds a whole decoded strip: scan lines can be longer than bitmap rows (16-bit
// samples, several samples per pixel), so the buffer is never sized by bitmap rows.
const char16_t* ReadStrips(TIFF* tif, const TiffTags& t, const Bitmap& dib) {
    // Rounded up to whole bytes: 10 pixels of one 1-bit sample take (10 + 7) / 8 = 2 bytes.
    const unsigned long long lineBytes =
        (static_cast<unsigned long long>(t.samplesPerPixel) * t.bitsPerSample * t.width + 7) / 8;
    // A zero would keep the loop below from advancing. The default for a missing tag exceeds the
    // height as well, so the page counts as a single strip.
    const uint32_t rowsPerStrip =
        (t.rowsPerStrip == 0 || t.rowsPerStrip > t.height) ? t.height : t.rowsPerStrip;
    const tmsize_t stripBytes = TIFFStripSize(tif);
    // lineBytes is a divisor further down, so zero must be turned away here.
    if (lineBytes == 0 || stripBytes <= 0 || stripBytes > kMaxImagePixelBytes)
        return u"Corrupted TIFF file!";
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[static_cast<size_t>(stripBytes)]);
    if (!buffer)
        return u"No space for strip buffer";
    const size_t rowBytes = static_cast<size_t>(dib.bytesPerRow);
    for (uint32_t row = 0; row < t.height; row += rowsPerStrip) {
        // The last strip may be shorter: 100 rows in strips of 30 leave 10 for the fourth.
        const uint32_t lines = std::min(rowsPerStrip, t.height - row);
        const unsigned long long wanted = lineBytes * lines;
        // Limits the request to the buffer's size, even if the tags imply a longer strip.
        const tmsize_t ask = static_cast<tmsize_t>(
            std::min<unsigned long long>(wanted, static_cast<unsigned long long>(stripBytes)));
        const tmsize_t got =
            TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, row, 0), buffer.get(), ask);
        if (got == -1)
            return u"Corrupted TIFF file!";
        // Only complete lines are copied: 7 bytes received with 2-byte lines give 3. Rows left out
        // keep what the bitmap was created with.
        const uint32_t whole =
            static_cast<uint32_t>(static_cast<unsigned long long>(got) / lineBytes);
        for (uint32_t i = 0; i < std::min(lines, whole); ++i) {
            BYTE* line = buffer.get() + static_cast<size_t>(i * lineBytes);
            BYTE* dst = dib.bits + static_cast<size_t>(t.height - 1 - (row + i)) * rowBytes;
            CopyScanLine(line, static_cast<size_t>(lineBytes), t, dst, rowBytes);
        }
    }
    return nullptr;
}

const char16_t* ReadPage(TIFF* tif, const VzxTiffBitmap& target) {
    if (!TIFFSetDirectory(tif, 0))
        return u"Error: page not present in TIFF file";
    const TiffTags t = ReadTags(tif);
    // The size is checked before the casts to int and before any pixel memory is requested.
    if (!IsImageSizeAllowed(t.width, t.height))
        return u"Image size out of range";
    const int depth = ChooseDepth(t);
    Bitmap dib;
    dib.bits = target.create(target.dib, static_cast<int>(t.width), static_cast<int>(t.height),
                             depth, t.xDpi, t.yDpi, &dib.bytesPerRow);
    if (!dib.bits)
        return u"No space for bitmap";
    if (depth == 24)
        return ReadRgba(tif, t, dib);
    // The parentheses zero the table, so entries FillPalette does not set are black.
    std::unique_ptr<RGBQUAD[]> palette(new (std::nothrow) RGBQUAD[kPaletteTableEntries]());
    if (!palette)
        return u"Unable to allocate TIFF palette";
    FillPalette(tif, t, 1 << depth, palette.get());
    // The whole table is passed whatever the depth; CTiffDib::SetPalette cuts it to the bitmap's
    // own.
    target.setPalette(target.dib, palette.get(), kPaletteTableEntries);
    return ReadStrips(tif, t, dib);
}

} // namespace

// Exported with C linkage so that the module loader can find it by its plain name. Null data
// counts as an empty file. The source lives on this stack frame, so the handle is closed before
// returning, whether or not the page was read; the failure texts are literals and do not depend on
// it.
extern "C" __attribute__((visibility("default"))) const char16_t*
vzx_read_tiff(const unsigned char* data, size_t size, const VzxTiffBitmap* bitmap) {
    MemorySource src{data, data ? size : 0, 0};
    TIFF* tif = OpenMemory(&src);
    if (!tif)
        return u"Error encountered while opening TIFF file";
    const char16_t* failure = ReadPage(tif, *bitmap);
    TIFFClose(tif);
    return failure;
}
