/*
 * Stands in for a capture device by replacing the process's capture source factory. Sources made
 * after that either stream one precomputed picture from their own thread until stopped, or report
 * that there is no device.
 */
#include "host/TwinCamera.h"

#include "control/VornaZxCtrl.h"

#include <chrono>

namespace {

// A source without any device behind it.
class CNoCamera : public CCaptureSource {
public:
    Error Open(CString*) override { return Error::noDevice; }
    CSize GetFrameSize() const override { return CSize(); }
    BOOL Start(CFrameSink*) override { return FALSE; }
    void Stop() override {}
};

constexpr std::chrono::milliseconds kFrameInterval(20);

} // namespace

CCaptureSource::Error CTwinCamera::Open(CString* name) {
    *name = u"Twin Camera";
    return FrameBytes(m_size) ? Error::none : Error::mediaType;
}

// Both sides of size must be positive, since the height divides here and the width below.
std::vector<BYTE> CTwinCamera::Picture(CSize size) {
    std::vector<BYTE> picture(FrameBytes(size));
    const size_t stride = picture.size() / static_cast<size_t>(size.cy);
    static const BYTE kBands[4][3] = {{40, 40, 220}, {40, 200, 40}, {220, 80, 40}, {0, 200, 230}};
    for (int y = 0; y < size.cy; ++y) {
        // Rows are stored bottom-up: in a picture 4 high, y = 0 goes to stored row 3.
        BYTE* row = picture.data() + stride * static_cast<size_t>(size.cy - 1 - y);
        const int grey = 255 * y / size.cy;
        for (int x = 0; x < size.cx; ++x) {
            // The width splits into four bands: at width 8, x = 5 gives 4 * 5 / 8 = 2, the third
            // colour.
            const BYTE* band = kBands[4 * x / size.cx];
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = static_cast<BYTE>((band[c] + grey) / 2);
        }
    }
    return picture;
}

BOOL CTwinCamera::Start(CFrameSink* sink) {
    if (!sink || m_thread.joinable())
        return FALSE;
    // The thread owns its copy of the picture but only borrows the sink, which must stay alive
    // until Stop has joined.
    m_thread = std::thread([this, sink, picture = Picture(m_size)] {
        double time = 0;
        while (!m_stop.load()) {
            sink->OnFrame(picture.data(), picture.size(), time);
            time += kFrameInterval.count() / 1000.0;
            std::this_thread::sleep_for(kFrameInterval);
        }
    });
    return TRUE;
}

void CTwinCamera::Stop() {
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
}

void CTwinCamera::Plug(CSize size) {
    if (size.cx > 0 && size.cy > 0)
        SetCaptureSourceFactory([size] { return std::make_unique<CTwinCamera>(size); });
    else
        SetCaptureSourceFactory([] { return std::make_unique<CNoCamera>(); });
    CVornaZxCtrl::ForgetVideoDevice();
}
