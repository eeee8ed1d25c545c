#include "objects/pictures/codecs/PngCodec.h"

#include "objects/pictures/codecs/ImageLimits.h"

#include <cstring>
#include <memory>
#include <png.h>

namespace {

// Largest single ancillary chunk (text, ICC profile...) that libpng may buffer.
constexpr png_alloc_size_t kMaxPngChunkBytes = 8 * 1024 * 1024;

[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

uint32_t Be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Every chunk must lie inside the data and an IEND chunk must close it. Checked before libpng
// sees the data, so that a chunk announcing more bytes than the file holds never makes it
// allocate or skip that much.
bool ChunksFit(const unsigned char* data, size_t size) {
    size_t at = 8;
    while (size - at >= 12) {
        const uint32_t length = Be32(data + at);
        if (length > size - at - 12)
            return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + length;
    }
    return false;
}

struct PngDecodeState {
    png_structp png;
    png_infop info;
    const unsigned char* data;
    size_t size;
    size_t position;
    int passes;
    QImage image;
};

void ReadFromMemory(png_structp png, png_bytep buffer, size_t count) {
    auto* s = static_cast<PngDecodeState*>(png_get_io_ptr(png));
    if (count > s->size - s->position)
        png_error(png, "truncated");
    std::memcpy(buffer, s->data + s->position, count);
    s->position += count;
}

// Asks libpng for 8-bit BGRA (or BGRX) rows whatever the file holds.
void SetTransforms(PngDecodeState* s) {
    png_structp png = s->png;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    s->passes = png_set_interlace_handling(png);
    png_read_update_info(png, s->info);
}

bool RunPngDecode(PngDecodeState* s) {
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_set_read_fn(s->png, s, ReadFromMemory);
    png_set_user_limits(s->png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(s->png, kMaxPngChunkBytes);
    png_read_info(s->png, s->info);
    const png_uint_32 width = png_get_image_width(s->png, s->info);
    const png_uint_32 height = png_get_image_height(s->png, s->info);
    if (!IsImageSizeAllowed(width, height))
        return false;
    const png_byte colorType = png_get_color_type(s->png, s->info);
    const bool alpha =
        (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(s->png, s->info, PNG_INFO_tRNS);
    SetTransforms(s);
    if (png_get_rowbytes(s->png, s->info) != static_cast<size_t>(width) * 4)
        return false;
    s->image = QImage(static_cast<int>(width), static_cast<int>(height),
                      alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (s->image.isNull())
        return false;
    for (int pass = 0; pass < s->passes; ++pass)
        for (int y = 0; y < s->image.height(); ++y)
            png_read_row(s->png, s->image.scanLine(y), nullptr);
    png_read_end(s->png, nullptr);
    return true;
}

struct PngEncodeState {
    png_structp png;
    png_infop info;
    QImage image;
    QByteArray bytes;
};

void WriteToMemory(png_structp png, png_bytep data, size_t count) {
    auto* s = static_cast<PngEncodeState*>(png_get_io_ptr(png));
    s->bytes.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
}

void FlushMemory(png_structp) {}

bool RunPngEncode(PngEncodeState* s) {
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    const bool alpha = s->image.hasAlphaChannel();
    png_set_write_fn(s->png, s, WriteToMemory, FlushMemory);
    png_set_IHDR(s->png, s->info, static_cast<png_uint_32>(s->image.width()),
                 static_cast<png_uint_32>(s->image.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(s->png, s->info);
    png_set_bgr(s->png);
    if (!alpha)
        png_set_filler(s->png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < s->image.height(); ++y)
        png_write_row(s->png, s->image.constScanLine(y));
    png_write_end(s->png, s->info);
    return true;
}

} // namespace

bool DecodePng(const unsigned char* data, size_t size, QImage* out) {
    *out = QImage();
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0 || !ChunksFit(data, size))
        return false;
    auto state = std::make_unique<PngDecodeState>();
    state->data = data;
    state->size = size;
    state->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!state->png)
        return false;
    state->info = png_create_info_struct(state->png);
    const bool ok = state->info && RunPngDecode(state.get());
    png_destroy_read_struct(&state->png, state->info ? &state->info : nullptr, nullptr);
    if (ok)
        *out = std::move(state->image);
    return ok;
}

bool EncodePng(const QImage& image, QByteArray* out) {
    out->clear();
    if (image.isNull())
        return false;
    auto state = std::make_unique<PngEncodeState>();
    state->image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                 : QImage::Format_RGB32);
    state->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!state->png)
        return false;
    state->info = png_create_info_struct(state->png);
    const bool ok = state->info && RunPngEncode(state.get());
    png_destroy_write_struct(&state->png, state->info ? &state->info : nullptr);
    if (ok)
        *out = std::move(state->bytes);
    return ok;
}
