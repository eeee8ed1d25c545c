#include "objects/pictures/codecs/JpegCodec.h"

#include "objects/pictures/codecs/JpegCoder.h"
#include "platform/LoadableModule.h"

namespace {

// The JPEG module, loaded with the first JPEG picture read or written and kept to the end of
// the process; null when it cannot be loaded.
const VzxJpegCoder* JpegCoder() {
    static const VzxJpegCoder* const coder = [] {
        const ModuleEntry loaded = LoadModuleEntry(kJpegCoderModuleName, kGetJpegCoderSymbol,
                                                   "JPEG pictures cannot be read or written");
        return loaded.entry ? reinterpret_cast<VzxGetJpegCoder>(loaded.entry)() : nullptr;
    }();
    return coder;
}

} // namespace

bool DecodeJpeg(const unsigned char* data, size_t size, QImage* out) {
    const VzxJpegCoder* coder = JpegCoder();
    if (!coder) {
        *out = QImage();
        return false;
    }
    return coder->decode(data, size, out);
}

bool EncodeJpeg(const QImage& image, int quality, QByteArray* out) {
    const VzxJpegCoder* coder = JpegCoder();
    if (!coder) {
        out->clear();
        return false;
    }
    return coder->encode(image, quality, out);
}
