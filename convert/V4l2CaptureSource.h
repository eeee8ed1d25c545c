// CV4l2CaptureSource: the system's video devices through Video4Linux2. Open takes the first
// device (/dev/video0, video1...) that captures video by streaming, and asks it for a frame
// format that converts to 24-bit pixels (packed YUV 4:2:2, 24-bit RGB or BGR, else Motion
// JPEG) at the size it is set to. Start maps the device's buffers and streams on a thread of
// its own, which converts every frame and hands it to the sink.
#pragma once

#include "convert/CaptureSource.h"

#include <QString>

#include <cstdint>
#include <thread>
#include <vector>

class CV4l2CaptureSource : public CCaptureSource {
public:
    explicit CV4l2CaptureSource(QString deviceFolder = QStringLiteral("/dev"));
    ~CV4l2CaptureSource() override;
    CV4l2CaptureSource(const CV4l2CaptureSource&) = delete;
    CV4l2CaptureSource& operator=(const CV4l2CaptureSource&) = delete;

    Error Open(CString* name) override;
    CSize GetFrameSize() const override { return m_size; }
    BOOL Start(CFrameSink* sink) override;
    void Stop() override;

private:
    struct Buffer {
        void* data = nullptr;
        size_t length = 0;
    };
    BOOL ChooseFormat();
    BOOL MapBuffers();
    void UnmapBuffers();
    void Stream();
    void Close();

    QString m_strFolder;
    int m_fd = -1;
    int m_wakeFd = -1;
    std::uint32_t m_nFormat = 0;
    int m_nStride = 0;
    CSize m_size;
    std::vector<Buffer> m_buffers;
    std::vector<BYTE> m_frame;
    CFrameSink* m_pSink = nullptr;
    std::thread m_thread;
    bool m_bStreaming = false;
};

// One frame of a device format (a V4L2 four-character code: packed YUV 4:2:2 "YUYV", "RGB3"
// or "BGR3", rows of stride bytes from the top; or a Motion JPEG image, "MJPG" or "JPEG",
// which must decode to the size), converted into the sink's layout at dst (FrameBytes(size)
// bytes). FALSE, with dst untouched, for another format, too few bytes or a damaged image.
BOOL ConvertCapturedFrame(std::uint32_t format, const BYTE* src, size_t bytes, int stride,
                          CSize size, BYTE* dst);
