/*
 * Decodes and encodes one JPEG per call with libjpeg and exports both functions as a table. Decode
 * and Encode keep the state of a call in a heap object, install the error handlers, hand over to
 * RunDecode or RunEncode and then destroy the libjpeg object whatever the outcome. A libjpeg error
 * jumps back to the setjmp in that Run function, which returns false, so no frame in between may
 * hold an object with a destructor. Pixels travel as 32-bit rows directly between libjpeg and the
 * QImage; CMYK files take a detour through one extra row.
 */
#include "objects/pictures/codecs/JpegCoder.h"

#include "objects/pictures/codecs/ImageLimits.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jerror.h>
#include <jpeglib.h>
#include <memory>

namespace {

// Memory that libjpeg may use for one image, its coefficient buffers of progressive files
// included; beyond it the decoder fails instead of growing.
constexpr long kMaxJpegWorkMemory = 512L * 1024 * 1024;
// Corrupt-data warnings tolerated in one file before it counts as broken.
constexpr long kMaxJpegWarnings = 100;

// The manager must stay the first member: libjpeg stores a pointer to it, and OnJpegError casts
// that pointer back to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// Negative levels are corrupt-data warnings. The first 100 in a file pass and the 101st fails it,
// but a premature end of data fails at once, since libjpeg would otherwise invent the remaining
// pixels.
void OnJpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return; // trace messages
    jpeg_error_mgr* err = cinfo->err;
    ++err->num_warnings;
    if (err->msg_code == JWRN_JPEG_EOF || err->num_warnings > kMaxJpegWarnings)
        OnJpegError(cinfo);
}

// Replaces the default handler, which prints messages to stderr.
void OnJpegOutput(j_common_ptr) {}

// jpeg_std_error fills in the whole table of callbacks, so our three have to be set after it.
void InstallErrorHandler(JpegError* err) {
    jpeg_std_error(&err->mgr);
    err->mgr.error_exit = OnJpegError;
    err->mgr.emit_message = OnJpegMessage;
    err->mgr.output_message = OnJpegOutput;
}

// Owned by Decode and not by RunDecode, so the image outlives a longjmp and is still destroyed
// normally.
struct DecodeState {
    JpegError err;
    jpeg_decompress_struct cinfo;
    const unsigned char* data;
    size_t size;
    QImage image;
};

// Converts an Adobe CMYK (inverted) or YCCK-decoded CMYK row to RGB32.
void CmykRowToRgb(const JSAMPLE* src, QRgb* dst, int width) {
    for (int x = 0; x < width; ++x, src += 4) {
        // The samples are inverted, so 255 means no ink and black acts as a brightness factor: a
        // red sample of 200 with k = 128 gives 200 * 128 / 255 = 100.
        const int k = src[3];
        dst[x] = qRgb(src[0] * k / 255, src[1] * k / 255, src[2] * k / 255);
    }
}

void ReadPixels(DecodeState* s) {
    jpeg_decompress_struct& cinfo = s->cinfo;
    const bool cmyk = cinfo.out_color_space == JCS_CMYK;
    const int width = static_cast<int>(cinfo.output_width);
    // The error handler leaves this function by longjmp, which would skip any destructor: the
    // CMYK row comes from libjpeg's image pool, which destroying the decoder frees.
    JSAMPROW cmykRow = nullptr;
    if (cmyk) {
        cmykRow = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                             static_cast<JDIMENSION>(width) * 4, 1)[0];
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        auto* dst = reinterpret_cast<QRgb*>(s->image.scanLine(y));
        JSAMPROW row = cmyk ? cmykRow : reinterpret_cast<JSAMPROW>(dst);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            OnJpegError(reinterpret_cast<j_common_ptr>(&cinfo));
        if (cmyk)
            CmykRowToRgb(cmykRow, dst, width);
    }
}

bool RunDecode(DecodeState* s) {
    // Set before the first libjpeg call, because even creating the decoder can report an error.
    if (setjmp(s->err.jump))
        return false;
    jpeg_create_decompress(&s->cinfo);
    s->cinfo.mem->max_memory_to_use = kMaxJpegWorkMemory;
    jpeg_mem_src(&s->cinfo, s->data, static_cast<unsigned long>(s->size));
    if (jpeg_read_header(&s->cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    // The header alone gives the size, so it is checked before jpeg_start_decompress allocates its
    // working buffers.
    if (!IsImageSizeAllowed(s->cinfo.image_width, s->cinfo.image_height))
        return false;
    const J_COLOR_SPACE space = s->cinfo.jpeg_color_space;
    // libjpeg turns YCCK into CMYK but offers no RGB output for either, hence the manual
    // conversion. The other colour spaces are written as B, G, R, X bytes, the memory layout of
    // RGB32 on a little-endian machine.
    s->cinfo.out_color_space = (space == JCS_CMYK || space == JCS_YCCK) ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&s->cinfo);
    // The output size is final only after jpeg_start_decompress.
    s->image = QImage(static_cast<int>(s->cinfo.output_width),
                      static_cast<int>(s->cinfo.output_height), QImage::Format_RGB32);
    if (s->image.isNull())
        return false;
    ReadPixels(s);
    jpeg_finish_decompress(&s->cinfo);
    return true;
}

struct EncodeState {
    JpegError err;
    jpeg_compress_struct cinfo;
    QImage image;
    int quality;
    unsigned char* buffer;
    unsigned long length;
};

bool RunEncode(EncodeState* s) {
    if (setjmp(s->err.jump))
        return false;
    jpeg_create_compress(&s->cinfo);
    jpeg_mem_dest(&s->cinfo, &s->buffer, &s->length);
    s->cinfo.image_width = static_cast<JDIMENSION>(s->image.width());
    s->cinfo.image_height = static_cast<JDIMENSION>(s->image.height());
    s->cinfo.input_components = 4;
    s->cinfo.in_color_space = JCS_EXT_BGRX;
    // The defaults depend on the input colour space, so they follow it, and the quality comes
    // after them because they would overwrite it.
    jpeg_set_defaults(&s->cinfo);
    jpeg_set_quality(&s->cinfo, s->quality, TRUE);
    jpeg_start_compress(&s->cinfo, TRUE);
    while (s->cinfo.next_scanline < s->cinfo.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(s->image.constScanLine(static_cast<int>(s->cinfo.next_scanline)));
        jpeg_write_scanlines(&s->cinfo, &row, 1);
    }
    jpeg_finish_compress(&s->cinfo);
    return true;
}

bool Decode(const unsigned char* data, size_t size, QImage* out) {
    *out = QImage();
    if (!data || size == 0)
        return false;
    // make_unique zeroes the plain members, so the decoder's memory manager is null and destroying
    // it has nothing to free if creation fails early.
    auto state = std::make_unique<DecodeState>();
    state->data = data;
    state->size = size;
    state->cinfo.err = &state->err.mgr;
    InstallErrorHandler(&state->err);
    const bool ok = RunDecode(state.get());
    jpeg_destroy_decompress(&state->cinfo);
    if (ok)
        *out = std::move(state->image);
    return ok;
}

bool Encode(const QImage& image, int quality, QByteArray* out) {
    out->clear();
    if (image.isNull())
        return false;
    auto state = std::make_unique<EncodeState>();
    state->image = image.convertToFormat(QImage::Format_RGB32);
    state->quality = quality;
    // With a null buffer and zero length, jpeg_mem_dest allocates the output with malloc and
    // enlarges it as needed.
    state->buffer = nullptr;
    state->length = 0;
    state->cinfo.err = &state->err.mgr;
    InstallErrorHandler(&state->err);
    const bool ok = RunEncode(state.get());
    jpeg_destroy_compress(&state->cinfo);
    if (ok)
        *out = QByteArray(reinterpret_cast<const char*>(state->buffer),
                          static_cast<qsizetype>(state->length));
    std::free(state->buffer);
    return ok;
}

constexpr VzxJpegCoder kCoder{Decode, Encode};

} // namespace

extern "C" __attribute__((visibility("default"))) const VzxJpegCoder* vzx_get_jpeg_coder() {
    return &kCoder;
}
