// Feeds arbitrary bytes to the metafile decoder (WMF and EMF): it must refuse or draw, never
// crash, never hang.
#include "FuzzSupport.h"

#include "objects/pictures/codecs/ImageCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vzxfuzz::EnsureApplication();
    QImage image;
    DecodeImage(ImageFormat::Metafile, data, size, &image);
    return 0;
}
