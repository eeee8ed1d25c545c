/*
 * Works out frame buffer sizes and makes capture sources, through one process-wide replaceable
 * factory or, when that is empty, as a V4L2 source.
 */
#include "convert/CaptureSource.h"

#include "convert/V4l2CaptureSource.h"
#include "objects/pictures/codecs/ImageLimits.h"

namespace {

CaptureSourceFactory& Factory() {
    static CaptureSourceFactory factory;
    return factory;
}

} // namespace

size_t FrameBytes(CSize size) {
    if (size.cx < 1 || size.cy < 1 || !IsImageSizeAllowed(size.cx, size.cy))
        return 0;
    // Rounds a row up to a multiple of 4: 5 pixels need 15 bytes and take 16.
    const size_t stride = (static_cast<size_t>(size.cx) * 3 + 3) & ~static_cast<size_t>(3);
    return stride * static_cast<size_t>(size.cy);
}

void SetCaptureSourceFactory(CaptureSourceFactory factory) {
    Factory() = std::move(factory);
}

std::unique_ptr<CCaptureSource> CreateCaptureSource() {
    if (Factory())
        return Factory()();
    return std::make_unique<CV4l2CaptureSource>();
}
