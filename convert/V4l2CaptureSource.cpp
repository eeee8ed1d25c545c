/*
 * Captures in a fixed order: Open picks a device and format, Start maps buffers and begins
 * streaming, Stop undoes Start, and Close lets the device go. Between Start and Stop a second
 * thread in Stream reads the format, size, stride, buffers and sink without a lock, so these are
 * set before it begins and changed again after it is joined. A frame goes from a mapped buffer
 * through ConvertCapturedFrame into m_frame, and from there to the sink. A wake descriptor polled
 * beside the device lets Stop end a wait that has no timeout.
 */
#include "convert/V4l2CaptureSource.h"

#include "objects/pictures/codecs/JpegCodec.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int kBufferCount = 4;
// The highest device number looked at (/dev/video0 to /dev/video63).
constexpr int kMaxDevices = 64;

// Repeats a call that a signal interrupted; other failures return with errno intact, which Stream
// needs to recognise EAGAIN.
int Ioctl(int fd, unsigned long request, void* argument) {
    int result = 0;
    do {
        result = ::ioctl(fd, request, argument);
    } while (result < 0 && errno == EINTR);
    return result;
}

BYTE Clamp(int value) {
    return static_cast<BYTE>(std::clamp(value, 0, 255));
}

// One pixel from limited-range BT.601 YUV, in 8.8 fixed point, as blue, green, red.
void YuvToBgr(int y, int u, int v, BYTE* out) {
    // 298 is about 256 * 255 / 219, stretching luma 16..235 to 0..255. With u = v = 128, y = 16
    // gives 0 and y = 235 gives (65262 + 128) >> 8 = 255; y = 255 gives 278, which Clamp cuts to
    // 255. The added 128 rounds.
    const int c = 298 * (y - 16);
    const int d = u - 128;
    const int e = v - 128;
    out[0] = Clamp((c + 516 * d + 128) >> 8);
    out[1] = Clamp((c - 100 * d - 208 * e + 128) >> 8);
    out[2] = Clamp((c + 409 * e + 128) >> 8);
}

void ConvertRow(std::uint32_t format, const BYTE* src, int width, BYTE* dst) {
    if (format == V4L2_PIX_FMT_YUYV) {
        // Four bytes Y0 U Y1 V hold two pixels with shared chroma. At width 5 the loop uses 8
        // bytes, and the last pixel comes from the 4 after them.
        for (int x = 0; x + 1 < width; x += 2, src += 4) {
            YuvToBgr(src[0], src[1], src[3], dst + 3 * x);
            YuvToBgr(src[2], src[1], src[3], dst + 3 * x + 3);
        }
        if (width % 2)
            YuvToBgr(src[0], src[1], src[3], dst + 3 * (width - 1));
        return;
    }
    if (format == V4L2_PIX_FMT_BGR24) {
        std::copy(src, src + 3 * static_cast<size_t>(width), dst);
        return;
    }
    for (int x = 0; x < width; ++x) {
        dst[3 * x] = src[3 * x + 2];
        dst[3 * x + 1] = src[3 * x + 1];
        dst[3 * x + 2] = src[3 * x];
    }
}

// The bytes of one row of an uncompressed format.
size_t SourceRowBytes(std::uint32_t format, int width) {
    // An odd width is rounded up to a whole pair: 5 pixels take 3 * 4 = 12 bytes.
    if (format == V4L2_PIX_FMT_YUYV)
        return static_cast<size_t>((width + 1) / 2) * 4;
    return static_cast<size_t>(width) * 3;
}

bool IsRawFormat(std::uint32_t format) {
    return format == V4L2_PIX_FMT_YUYV || format == V4L2_PIX_FMT_RGB24 ||
           format == V4L2_PIX_FMT_BGR24;
}

bool IsJpegFormat(std::uint32_t format) {
    return format == V4L2_PIX_FMT_MJPEG || format == V4L2_PIX_FMT_JPEG;
}

// Writes the frame's rows into dst bottom row first, each by writeRow(y, row) and padded with
// zeros to the sink's row length.
template <typename WriteRow>
void WriteBottomUp(CSize size, BYTE* dst, WriteRow writeRow) {
    // The division needs a height above zero.
    const size_t dstStride = FrameBytes(size) / static_cast<size_t>(size.cy);
    for (int y = 0; y < size.cy; ++y) {
        BYTE* row = dst + dstStride * static_cast<size_t>(size.cy - 1 - y);
        writeRow(y, row);
        std::fill(row + 3 * static_cast<size_t>(size.cx), row + dstStride, BYTE(0));
    }
}

// A Motion JPEG frame is a whole JPEG image (many cameras leave out its Huffman tables, for
// which the decoder takes the standard ones); it must have the size the device was set to.
BOOL ConvertJpegFrame(const BYTE* src, size_t bytes, CSize size, BYTE* dst) {
    QImage image;
    if (!DecodeJpeg(src, bytes, &image) || image.width() != size.cx || image.height() != size.cy)
        return FALSE;
    WriteBottomUp(size, dst, [&image, width = size.cx](int y, BYTE* row) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<BYTE>(qBlue(pixels[x]));
            row[3 * x + 1] = static_cast<BYTE>(qGreen(pixels[x]));
            row[3 * x + 2] = static_cast<BYTE>(qRed(pixels[x]));
        }
    });
    return TRUE;
}

} // namespace

BOOL ConvertCapturedFrame(std::uint32_t format, const BYTE* src, size_t bytes, int stride,
                          CSize size, BYTE* dst) {
    if (FrameBytes(size) == 0)
        return FALSE;
    if (IsJpegFormat(format))
        return ConvertJpegFrame(src, bytes, size, dst);
    if (!IsRawFormat(format) || stride < 0 ||
        static_cast<size_t>(stride) < SourceRowBytes(format, size.cx))
        return FALSE;
    // The last row need not be padded to the full stride: 640x480 YUYV with stride 1344 needs 1344
    // * 479 + 1280 = 645056 bytes, not 645120.
    const size_t last = static_cast<size_t>(stride) * static_cast<size_t>(size.cy - 1);
    if (bytes < last + SourceRowBytes(format, size.cx))
        return FALSE;
    WriteBottomUp(size, dst, [&](int y, BYTE* row) {
        ConvertRow(format, src + static_cast<size_t>(stride) * static_cast<size_t>(y), size.cx,
                   row);
    });
    return TRUE;
}

CV4l2CaptureSource::CV4l2CaptureSource(QString deviceFolder)
    : m_strFolder(std::move(deviceFolder)) {}

CV4l2CaptureSource::~CV4l2CaptureSource() {
    // The streaming thread uses the device descriptor, so it must end before Close.
    Stop();
    Close();
}

void CV4l2CaptureSource::Close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// The first device that captures by streaming is the one used, as a person expects of a
// computer with one camera; its frame format decides whether it can be used at all.
CCaptureSource::Error CV4l2CaptureSource::Open(CString* name) {
    Close();
    for (int i = 0; i < kMaxDevices; ++i) {
        const QString path = QDir(m_strFolder).filePath(QStringLiteral("video%1").arg(i));
        // Without O_NONBLOCK, VIDIOC_DQBUF in Stream could block where Stop cannot wake it.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        v4l2_capability caps{};
        // capabilities describes the whole device and device_caps just this node, so device_caps
        // is preferred where the driver fills it in. A failed query counts as no capabilities, and
        // the node is passed over.
        const std::uint32_t has = Ioctl(fd, VIDIOC_QUERYCAP, &caps) < 0        ? 0
                                  : (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps
                                                                               : caps.capabilities;
        if (!(has & V4L2_CAP_VIDEO_CAPTURE) || !(has & V4L2_CAP_STREAMING)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        // The length is bounded by the array in case the name has no terminator. The name is
        // handed out before the format is chosen, so the caller has it even when Open returns
        // mediaType.
        const char* card = reinterpret_cast<const char*>(caps.card);
        if (name)
            *name = CString::FromQString(
                QString::fromUtf8(card, static_cast<int>(strnlen(card, sizeof caps.card))));
        if (!ChooseFormat()) {
            Close();
            return Error::mediaType;
        }
        return Error::none;
    }
    return Error::noDevice;
}

BOOL CV4l2CaptureSource::ChooseFormat() {
    // The device's present settings are the base for each try, which asks for another pixel format
    // but the same size.
    v4l2_format current{};
    current.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Ioctl(m_fd, VIDIOC_G_FMT, &current) < 0)
        return FALSE;
    // Uncompressed frames first, which cost nothing to decode; then Motion JPEG, which many
    // cameras offer at sizes they have no uncompressed form for, or as their only format.
    for (std::uint32_t wanted : {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_BGR24, V4L2_PIX_FMT_RGB24,
                                 V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_JPEG}) {
        v4l2_format format = current;
        format.fmt.pix.pixelformat = wanted;
        format.fmt.pix.field = V4L2_FIELD_NONE;
        // A driver may settle on another format instead of failing, so the returned code is
        // compared too.
        if (Ioctl(m_fd, VIDIOC_S_FMT, &format) < 0 || format.fmt.pix.pixelformat != wanted)
            continue;
        const CSize size(static_cast<int>(format.fmt.pix.width),
                         static_cast<int>(format.fmt.pix.height));
        const size_t rowBytes = IsJpegFormat(wanted) ? 0 : SourceRowBytes(wanted, size.cx);
        if (FrameBytes(size) == 0 || format.fmt.pix.bytesperline > 0x7FFFFFFF)
            continue;
        m_nFormat = wanted;
        m_size = size;
        // Guards against a driver that reports fewer bytes per row than the packed pixels take.
        m_nStride =
            std::max(static_cast<int>(format.fmt.pix.bytesperline), static_cast<int>(rowBytes));
        return TRUE;
    }
    return FALSE;
}

// On failure the buffers mapped so far stay in m_buffers, and Start calls UnmapBuffers to release
// them. The driver may grant a different number than asked, so the loop goes by request.count.
BOOL CV4l2CaptureSource::MapBuffers() {
    v4l2_requestbuffers request{};
    request.count = kBufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (Ioctl(m_fd, VIDIOC_REQBUFS, &request) < 0 || request.count < 1)
        return FALSE;
    for (std::uint32_t i = 0; i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (Ioctl(m_fd, VIDIOC_QUERYBUF, &buffer) < 0)
            return FALSE;
        void* data = ::mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd,
                            buffer.m.offset);
        if (data == MAP_FAILED)
            return FALSE;
        // The position in m_buffers equals the device's buffer index, which Stream relies on.
        // Recording the mapping before VIDIOC_QBUF lets UnmapBuffers release it if queueing fails.
        m_buffers.push_back({data, buffer.length});
        if (Ioctl(m_fd, VIDIOC_QBUF, &buffer) < 0)
            return FALSE;
    }
    return TRUE;
}

void CV4l2CaptureSource::UnmapBuffers() {
    // The mappings go first, because a driver may refuse to free buffers that are still mapped.
    // The request below has a count of 0, which frees them.
    for (const Buffer& buffer : m_buffers)
        ::munmap(buffer.data, buffer.length);
    m_buffers.clear();
    if (m_fd >= 0) {
        v4l2_requestbuffers release{};
        release.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        release.memory = V4L2_MEMORY_MMAP;
        Ioctl(m_fd, VIDIOC_REQBUFS, &release);
    }
}

BOOL CV4l2CaptureSource::Start(CFrameSink* sink) {
    if (m_fd < 0 || m_bStreaming || !sink)
        return FALSE;
    m_frame.assign(FrameBytes(m_size), 0);
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (!MapBuffers() || Ioctl(m_fd, VIDIOC_STREAMON, &type) < 0) {
        UnmapBuffers();
        return FALSE;
    }
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        Ioctl(m_fd, VIDIOC_STREAMOFF, &type);
        UnmapBuffers();
        return FALSE;
    }
    m_pSink = sink;
    m_bStreaming = true;
    m_thread = std::thread([this] { Stream(); });
    return TRUE;
}

// The streaming thread: waits for a filled buffer or the stop signal, converts the frame, hands
// it to the sink and gives the buffer back to the device.
void CV4l2CaptureSource::Stream() {
    for (;;) {
        pollfd waits[2] = {{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The stop signal wins over a waiting frame. If the device fails, the thread ends but
        // m_bStreaming stays true, so Stop still joins it and cleans up.
        if (waits[1].revents || (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL)))
            return;
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (Ioctl(m_fd, VIDIOC_DQBUF, &buffer) < 0) {
            if (errno == EAGAIN)
                continue;
            return;
        }
        if (buffer.index < m_buffers.size()) {
            const Buffer& mapped = m_buffers[buffer.index];
            const size_t used = std::min<size_t>(buffer.bytesused, mapped.length);
            // A frame that does not convert is dropped, but its buffer is still queued again.
            // m_frame is overwritten by the next frame, so the sink must take what it needs during
            // OnFrame. The time is in seconds: 12 s and 500000 us give 12.5.
            if (ConvertCapturedFrame(m_nFormat, static_cast<const BYTE*>(mapped.data), used,
                                     m_nStride, m_size, m_frame.data()))
                m_pSink->OnFrame(m_frame.data(), m_frame.size(),
                                 buffer.timestamp.tv_sec + buffer.timestamp.tv_usec / 1e6);
        }
        // Queued after the conversion, because the device may then overwrite the buffer.
        if (Ioctl(m_fd, VIDIOC_QBUF, &buffer) < 0)
            return;
    }
}

// Repeated calls do nothing. The thread is joined before the wake descriptor is closed and the
// buffers are unmapped, since it uses both. Calling this from OnFrame would make the thread join
// itself.
void CV4l2CaptureSource::Stop() {
    if (!m_bStreaming)
        return;
    // An event counter cannot refuse one increment.
    const std::uint64_t one = 1;
    const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    static_cast<void>(written);
    m_thread.join();
    ::close(m_wakeFd);
    m_wakeFd = -1;
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    Ioctl(m_fd, VIDIOC_STREAMOFF, &type);
    UnmapBuffers();
    m_pSink = nullptr;
    m_bStreaming = false;
}
