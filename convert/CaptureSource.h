// CCaptureSource: a video capture device as the camera dialog sees it. Once open it has a name
// and a frame size; once started it delivers every frame to a sink on a streaming thread of its
// own, as bottom-up rows of 24-bit pixels in blue, green, red order, each row padded to a
// multiple of 4 bytes (the pixel layout of a 24-bit bitmap file). The device's source is made
// by a factory that tests (and the twin host) replace with sources of their own.
#pragma once

#include "platform/Size.h"
#include "platform/String.h"

#include <cstddef>
#include <functional>
#include <memory>

// Receives the frames of a started source, on the source's streaming thread.
class CFrameSink {
public:
    virtual ~CFrameSink() = default;
    // One frame of FrameBytes(size) bytes; sampleTime in seconds from the start.
    virtual void OnFrame(const BYTE* data, size_t bytes, double sampleTime) = 0;
};

class CCaptureSource {
public:
    enum class Error {
        none,
        noDevice,  // no usable capture device
        mediaType, // the device delivers no frame format that converts to 24-bit pixels
    };

    virtual ~CCaptureSource() = default;
    // Opens the first usable device and fills its name.
    virtual Error Open(CString* name) = 0;
    // The size of the frames in pixels; valid after a successful Open.
    virtual CSize GetFrameSize() const = 0;
    // Starts streaming to the sink; FALSE when the device does not start.
    virtual BOOL Start(CFrameSink* sink) = 0;
    // Stops streaming. When it returns, no call of the sink runs any more and none will.
    virtual void Stop() = 0;
};

// The byte count of one frame: rows of 3 bytes a pixel, padded to 4 bytes; 0 for a size that
// is empty or too large to hold.
size_t FrameBytes(CSize size);

using CaptureSourceFactory = std::function<std::unique_ptr<CCaptureSource>()>;
// The source the camera dialog and the device test use; an empty factory restores the
// default (the system's video devices).
void SetCaptureSourceFactory(CaptureSourceFactory factory);
std::unique_ptr<CCaptureSource> CreateCaptureSource();
