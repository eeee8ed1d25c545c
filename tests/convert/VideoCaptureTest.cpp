// The camera dialog with a frame source of our own: the grabbed frame's bitmap file, the
// errors of a missing or unusable device, closing the dialog while a frame is being copied;
// the conversion of the device's frame formats (Motion JPEG among them) and the device search
// without devices.
#include "convert/CaptureSource.h"
#include "convert/V4l2CaptureSource.h"
#include "convert/VideoCaptureDlg.h"
#include "objects/gdi/FileUtils.h"
#include "objects/pictures/codecs/JpegCodec.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <linux/videodev2.h>

#include <atomic>
#include <thread>

namespace {

// What a test source did and is told to do; shared with the test, which outlives it.
struct SourceState {
    // What Open returns; anything but none stands for a device that cannot be used. The plain
    // members are set before the dialog runs, the atomic ones are also touched by the streaming
    // thread.
    CCaptureSource::Error openError = CCaptureSource::Error::none;
    bool startFails = false;
    CSize size{4, 2};
    std::atomic<int> opened{0};
    std::atomic<int> frames{0};
    // True just while OnFrame runs, so a test can tell that a delivery is under way.
    std::atomic<bool> delivering{false};
};

// Delivers frames of a fixed pattern (each byte its offset's low bits) on its own thread
// until stopped.
class TestSource : public CCaptureSource {
public:
    explicit TestSource(std::shared_ptr<SourceState> state) : m_state(std::move(state)) {}
    // Joins the thread before the members it uses are destroyed; destroying a std::thread that is
    // still joinable would also end the process.
    ~TestSource() override { Stop(); }

    // The name is set even when an error is returned; the grabbing test expects it back as the
    // dialog's caption.
    Error Open(CString* name) override {
        ++m_state->opened;
        *name = u"测试摄像头";
        return m_state->openError;
    }
    CSize GetFrameSize() const override { return m_state->size; }
    BOOL Start(CFrameSink* sink) override {
        if (m_state->startFails)
            return FALSE;
        // The buffer is filled completely before the thread starts and is not changed while it
        // runs, so the thread reads it without a lock. Values wrap at 256: offset 1000 holds 7000
        // mod 256 = 88.
        m_frame.resize(FrameBytes(m_state->size));
        for (size_t i = 0; i < m_frame.size(); ++i)
            m_frame[i] = static_cast<BYTE>(i * 7);
        m_thread = std::thread([this, sink] {
            while (!m_stop.load()) {
                m_state->delivering.store(true);
                // The argument is evaluated before the call, so frames has already counted this
                // frame when the sink receives it. Times advance by 0.04: 0, 0.04, 0.08.
                sink->OnFrame(m_frame.data(), m_frame.size(), 0.04 * m_state->frames++);
                m_state->delivering.store(false);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        return TRUE;
    }
    // May be called repeatedly: after the first join the thread is no longer joinable. The join
    // returns once a running OnFrame has returned, so no frame reaches the sink afterwards. m_stop
    // is never reset, so a stopped source cannot stream again.
    void Stop() override {
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
    }
    const std::vector<BYTE>& Frame() const { return m_frame; }

private:
    std::shared_ptr<SourceState> m_state;
    std::vector<BYTE> m_frame;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

class VideoCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Builds a new source per call, as a source streams just once, while all of them share the
        // fixture's state. The lambda holds this, so TearDown has to replace it before the fixture
        // goes.
        SetCaptureSourceFactory([this] { return std::make_unique<TestSource>(m_state); });
    }
    void TearDown() override { SetCaptureSourceFactory({}); }

    // Runs the dialog for the path; the action runs once it is shown.
    BOOL Capture(const CString& path, std::function<void(QDialog*)> action) {
        // Queued before CaptureVideoFrame blocks in the dialog's modal loop; that loop then fires
        // the timer, when the dialog is the active modal widget. The action has to bring about the
        // dialog's end, or the call does not return.
        QTimer::singleShot(
            0, [action] { action(qobject_cast<QDialog*>(QApplication::activeModalWidget())); });
        return CaptureVideoFrame(path, nullptr,
                                 [this](const CString& text) { m_errors << text.ToQString(); });
    }

    std::shared_ptr<SourceState> m_state = std::make_shared<SourceState>();
    QStringList m_errors;
};

// Looks the button up by its object name, which is a number written as text; the result is null if
// there is none.
QPushButton* Button(QDialog* dialog, const char* id) {
    return dialog->findChild<QPushButton*>(QLatin1String(id));
}

TEST(VideoCaptureBitmap, HeadersThenTheFrameAsDelivered) {
    const BYTE frame[16] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    QTemporaryDir dir;
    const CString path = CString::FromQString(dir.filePath(QStringLiteral("frame.bmp")));
    ASSERT_TRUE(WriteFrameBitmap(path, CSize(2, 2), frame, sizeof frame));
    QFile file(path.ToQString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The 14-byte file header and the 40-byte info header. A row of two pixels takes 6 bytes
    // padded to 8, so the frame has 16 bytes and the file size field is 54 + 16 = 70 (0x46). The
    // image size field stays 0, which the format allows for uncompressed bitmaps.
    const QByteArray header =
        QByteArray::fromHex("424d46000000000000003600000028000000020000000200000001001800"
                            "000000000000000000000000000000000000000000000000");
    EXPECT_EQ(file.readAll(), header + QByteArray(reinterpret_cast<const char*>(frame), 16));
}

TEST_F(VideoCaptureTest, AGrabbedFrameIsWrittenAndEndsTheDialog) {
    m_state->size = CSize(640, 480);
    const CString path = GetTempFolder() + u"VideoCapture.bmp";
    QString caption;
    EXPECT_TRUE(Capture(path, [&caption](QDialog* dialog) {
        caption = dialog->windowTitle();
        // The action does not close the dialog itself: the grabbed frame has to end it, with TRUE
        // as the result.
        Button(dialog, "351")->click();
    }));
    EXPECT_EQ(caption, QStringLiteral("测试摄像头"));
    EXPECT_TRUE(m_errors.isEmpty());
    QFile file(path.ToQString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A row of 640 pixels takes 1920 bytes, already a multiple of 4, so no padding adds to the
    // size: 921600 + 54 = 921654.
    ASSERT_EQ(bytes.size(), 640 * 480 * 3 + 54);
    const auto at32 = [&bytes](int offset) {
        return qFromLittleEndian<quint32>(bytes.constData() + offset);
    };
    // File size at offset 2, width at 18, height at 22 and bits per pixel at 28. The positive
    // height marks the rows as stored bottom-up.
    EXPECT_EQ(at32(2), 640u * 480 * 3 + 54);
    EXPECT_EQ(at32(18), 640u);
    EXPECT_EQ(at32(22), 480u);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 28), 24);
    // The first bytes, one inside and the very last, compared with the source's pattern, show that
    // the pixels begin right after the headers and arrive unshifted.
    for (int i : {0, 1, 2, 1000, 640 * 480 * 3 - 1})
        EXPECT_EQ(static_cast<BYTE>(bytes[54 + i]), static_cast<BYTE>(i * 7)) << i;
    // Other tests use the same path and expect no file there.
    DeleteFileForce(path);
}

TEST_F(VideoCaptureTest, ADeviceThatCannotBeUsedIsReportedAndCaptureDisabled) {
    struct Case {
        CCaptureSource::Error error;
        bool startFails;
        QString text;
    };
    const Case cases[] = {
        {CCaptureSource::Error::noDevice, false,
         QStringLiteral("No video capture device was detected on your system.\r\n\r\nThis "
                        "sample requires a functional video capture device, such\r\nas a USB "
                        "web camera.  Video capture will be disabled.")},
        {CCaptureSource::Error::mediaType, false, QStringLiteral("Could not set media type")},
        {CCaptureSource::Error::none, true, QStringLiteral("Could not run graph")},
    };
    const CString path = GetTempFolder() + u"VideoCapture.bmp";
    for (const Case& c : cases) {
        m_state->openError = c.error;
        m_state->startFails = c.startFails;
        // The fixture's list gathers messages over all runs, so without this the exact comparison
        // below would fail from the second case on.
        m_errors.clear();
        bool captureEnabled = true;
        EXPECT_FALSE(Capture(path, [&captureEnabled](QDialog* dialog) {
            captureEnabled = Button(dialog, "351")->isEnabled();
            Button(dialog, "2")->click();
        }));
        EXPECT_EQ(m_errors, QStringList(c.text));
        EXPECT_FALSE(captureEnabled) << c.text.toStdString();
        // In the last case Open succeeds and just Start fails, so a device counts as present
        // although the dialog could not run it.
        EXPECT_EQ(HasVideoDevice(), c.startFails ? TRUE : FALSE) << "the test opens no stream";
        EXPECT_FALSE(FileExists(path));
    }
}

// The dialog closes right while the streaming thread copies the grabbed frame: the close waits
// for the copy and the frame never reaches the file. (Run under ThreadSanitizer as well.)
TEST_F(VideoCaptureTest, ClosingDuringAFrameCopyIsSafe) {
    // A frame of 1920 x 1080 x 3 = 6220800 bytes makes the copy long enough for the close to fall
    // into it.
    m_state->size = CSize(1920, 1080);
    const CString path = GetTempFolder() + u"VideoCapture.bmp";
    for (int round = 0; round < 10; ++round) {
        EXPECT_FALSE(Capture(path, [this](QDialog* dialog) {
            // Read before the click, so the loop below waits for a further frame to be counted and
            // for a delivery to be in progress. It yields without running the event loop, so
            // nothing posted to this thread is handled before reject.
            const int seen = m_state->frames.load();
            Button(dialog, "351")->click();
            while (m_state->frames.load() <= seen || !m_state->delivering.load())
                std::this_thread::yield();
            dialog->reject();
        }));
        // Handles what the streaming thread may have posted before the close, so that a late write
        // would show in the check below.
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(FileExists(path));
    }
}

TEST(CapturedFrameFormats, ConvertToBottomUpBgrRows) {
    const CSize size(3, 2);
    struct Case {
        const char* what;
        std::uint32_t format;
        std::vector<BYTE> source;
        int stride;
        std::vector<BYTE> expected; // two rows of 12 bytes, the bottom one first
    };
    const std::vector<BYTE> bgr = {10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0,
                                   1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0};
    // The shared result has the source's second row first, with each 9-byte row padded to 12. The
    // RGB source has 10 + 9 = 19 bytes: its last row needs no padding. In YUYV two pixels share
    // four bytes, so three pixels take 8 and the fourth is dropped; luma 126 gives (126 - 16) *
    // 255 / 219, about 128.
    const Case cases[] = {
        {"BGR rows copied",
         V4L2_PIX_FMT_BGR24,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90},
         9,
         bgr},
        {"RGB swapped, padded source rows",
         V4L2_PIX_FMT_RGB24,
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 99, 30, 20, 10, 60, 50, 40, 90, 80, 70},
         10,
         bgr},
        {"YUYV: black, white and limited-range grey; the odd pixel takes its pair's colour",
         V4L2_PIX_FMT_YUYV,
         {16, 128, 235, 128, 126, 128, 126, 128, 126, 128, 126, 128, 16, 128, 16, 128},
         8,
         {128, 128, 128, 128, 128, 128, 0,   0,   0,   0, 0, 0,
          0,   0,   0,   255, 255, 255, 128, 128, 128, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The filler differs from the expected padding, so a converter that leaves the padding
        // bytes unwritten fails.
        std::vector<BYTE> out(FrameBytes(size), 0xEE);
        ASSERT_TRUE(ConvertCapturedFrame(c.format, c.source.data(), c.source.size(), c.stride, size,
                                         out.data()))
            << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
        // The length has to be checked before the first write: a short source must not leave a
        // half-converted frame.
        std::vector<BYTE> untouched(FrameBytes(size), 0xEE);
        EXPECT_FALSE(ConvertCapturedFrame(c.format, c.source.data(), c.source.size() - 1, c.stride,
                                          size, untouched.data()))
            << c.what << ": one byte short";
        EXPECT_EQ(untouched, std::vector<BYTE>(FrameBytes(size), 0xEE));
    }
}

// The JPEG stream without its Huffman table segments, as many cameras send their frames.
QByteArray WithoutHuffmanTables(const QByteArray& jpeg) {
    // Keeps the two-byte start marker, which has no length field.
    QByteArray out = jpeg.left(2);
    int at = 2;
    // Stops at the start-of-scan marker (0xDA), since the compressed data after it is not divided
    // into segments with lengths.
    while (at + 4 <= jpeg.size() && static_cast<BYTE>(jpeg[at + 1]) != 0xDA) {
        // The length is big-endian and counts its own two bytes but not the marker's. Bytes 00 1F
        // give 31, so the segment spans 33 bytes.
        const int length = (static_cast<BYTE>(jpeg[at + 2]) << 8) | static_cast<BYTE>(jpeg[at + 3]);
        if (static_cast<BYTE>(jpeg[at + 1]) != 0xC4)
            out += jpeg.mid(at, 2 + length);
        at += 2 + length;
    }
    return out + jpeg.mid(at);
}

TEST(CapturedFrameFormats, MotionJpegFramesAreDecoded) {
    // Two colours, each filling the blocks of its half, so that the chroma subsampling keeps
    // them apart but for the decoder's smoothing of the two columns at either side of the
    // edge; 34 pixels wide for a sink row of 102 bytes padded to 104.
    const CSize size(34, 16);
    QImage picture(size.cx, size.cy, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 10));
    for (int y = 0; y < size.cy; ++y)
        for (int x = 16; x < size.cx; ++x)
            picture.setPixel(x, y, qRgb(20, 60, 230));
    QByteArray jpeg;
    ASSERT_TRUE(EncodeJpeg(picture, 100, &jpeg));
    const QByteArray bare = WithoutHuffmanTables(jpeg);
    // Proves that tables were really removed; otherwise the second pass below would repeat the
    // first.
    ASSERT_LT(bare.size(), jpeg.size());
    const size_t stride = FrameBytes(size) / static_cast<size_t>(size.cy);
    ASSERT_EQ(stride, 104u);
    for (const QByteArray& frame : {jpeg, bare}) {
        std::vector<BYTE> out(FrameBytes(size), 0xEE);
        // The source stride is 0 because compressed data has no rows of fixed length.
        ASSERT_TRUE(ConvertCapturedFrame(V4L2_PIX_FMT_MJPEG,
                                         reinterpret_cast<const BYTE*>(frame.constData()),
                                         static_cast<size_t>(frame.size()), 0, size, out.data()))
            << (frame.size() == jpeg.size() ? "with" : "without") << " Huffman tables";
        for (int y = 0; y < size.cy; ++y) {
            const BYTE* row = out.data() + stride * static_cast<size_t>(y);
            for (int x = 0; x < size.cx; ++x) {
                // Columns 14 to 17 lie around the colour edge at 16, where the smoothing mixes
                // both halves.
                if (x >= 14 && x < 18)
                    continue;
                // The output is bottom-up and QImage top-down: output row 0 is compared with
                // picture row 15. The bytes of a pixel are in the order blue, green, red, and the
                // tolerance of 4 covers the loss of JPEG.
                const QRgb want = picture.pixel(x, size.cy - 1 - y);
                EXPECT_NEAR(row[3 * x], qBlue(want), 4) << x << "," << y;
                EXPECT_NEAR(row[3 * x + 1], qGreen(want), 4) << x << "," << y;
                EXPECT_NEAR(row[3 * x + 2], qRed(want), 4) << x << "," << y;
            }
            EXPECT_EQ(row[102], 0);
            EXPECT_EQ(row[103], 0);
        }
    }
    // Refused with the sink's frame untouched: another size than the device's, a frame cut
    // short, and bytes that are no JPEG.
    const struct {
        const char* what;
        QByteArray frame;
        CSize size;
    } refused[] = {
        {"another size", jpeg, CSize(32, 16)},
        {"cut short", jpeg.left(jpeg.size() / 2), size},
        {"not a JPEG", QByteArray(64, '\0'), size},
    };
    for (const auto& c : refused) {
        // Sized for the requested frame, not the encoded one: 32 x 16 needs 96 * 16 = 1536 bytes.
        std::vector<BYTE> untouched(FrameBytes(c.size), 0xEE);
        EXPECT_FALSE(ConvertCapturedFrame(
            V4L2_PIX_FMT_MJPEG, reinterpret_cast<const BYTE*>(c.frame.constData()),
            static_cast<size_t>(c.frame.size()), 0, c.size, untouched.data()))
            << c.what;
        EXPECT_EQ(untouched, std::vector<BYTE>(FrameBytes(c.size), 0xEE)) << c.what;
    }
}

TEST(V4l2CaptureSource, AFolderWithoutCaptureDevicesHasNone) {
    QTemporaryDir dir;
    CV4l2CaptureSource empty(dir.path());
    CString name;
    EXPECT_EQ(empty.Open(&name), CCaptureSource::Error::noDevice);
    // An ordinary empty file with a capture device's name: the name alone must not make it a
    // device.
    QFile notADevice(dir.filePath(QStringLiteral("video0")));
    ASSERT_TRUE(notADevice.open(QIODevice::WriteOnly));
    notADevice.close();
    CV4l2CaptureSource plain(dir.path());
    EXPECT_EQ(plain.Open(&name), CCaptureSource::Error::noDevice);
    // After a failed Open, Start has to return FALSE, here even with a null sink.
    EXPECT_FALSE(plain.Start(nullptr));
}

} // namespace
