// Feeds arbitrary bytes to the GIF decoder: it must refuse or decode, never crash.
#include "FuzzSupport.h"

#include "objects/pictures/codecs/ImageCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vzxfuzz::EnsureApplication();
    QImage image;
    DecodeImage(ImageFormat::Gif, data, size, &image);
    return 0;
}
