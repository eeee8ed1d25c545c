// The camera command's enabled state: with the operating right while a camera is present; the
// device is tested once for many menu refreshes.
#include "control/VornaZxCtrl.h"
#include "convert/CaptureSource.h"
#include "platform/CmdTarget.h"

#include <gtest/gtest.h>

namespace {

// A source that counts how often a device was opened.
class CountingSource : public CCaptureSource {
public:
    CountingSource(int* opened, Error error) : m_opened(opened), m_error(error) {}
    Error Open(CString*) override {
        ++*m_opened;
        return m_error;
    }
    CSize GetFrameSize() const override { return CSize(8, 6); }
    BOOL Start(CFrameSink*) override { return FALSE; }
    void Stop() override {}

private:
    int* m_opened;
    Error m_error;
};

struct CameraCommand : ::testing::Test {
    void Plug(CCaptureSource::Error error) {
        SetCaptureSourceFactory(
            [this, error] { return std::make_unique<CountingSource>(&opened, error); });
        CVornaZxCtrl::ForgetVideoDevice();
    }
    void TearDown() override {
        SetCaptureSourceFactory({});
        CVornaZxCtrl::ForgetVideoDevice();
    }
    BOOL Enabled(CVornaZxCtrl& ctrl) {
        return ctrl.QueryCommandState(CVornaZxCtrl::kCameraCaptureId).m_bEnabled;
    }
    int opened = 0;
};

TEST_F(CameraCommand, EnabledWithTheRightWhileACameraIsPresent) {
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    Plug(CCaptureSource::Error::none);
    EXPECT_FALSE(Enabled(ctrl)) << "without the operating right";
    ctrl.SetEnable(1);
    EXPECT_TRUE(Enabled(ctrl));
    Plug(CCaptureSource::Error::noDevice);
    EXPECT_FALSE(Enabled(ctrl));
    Plug(CCaptureSource::Error::mediaType);
    EXPECT_FALSE(Enabled(ctrl)) << "a camera whose frames cannot be used";
}

TEST_F(CameraCommand, ManyRefreshesTestTheDeviceOnce) {
    Plug(CCaptureSource::Error::none);
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(CVornaZxCtrl::HasVideoDevice());
    EXPECT_EQ(opened, 1);
    CVornaZxCtrl::ForgetVideoDevice();
    EXPECT_TRUE(CVornaZxCtrl::HasVideoDevice());
    EXPECT_EQ(opened, 2);
}

} // namespace
